#include "pipeline/large_stack.hpp"

#include <pthread.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"

namespace morvane::pipeline {
namespace {

struct Job {
  const std::function<void()>* work;
  std::exception_ptr failure;
};

// Runs `work`: the memory the conversion held is given back as the
// exception leaves it, so the fatal stop's message can still be made.
void runStoppingOnMemory(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    throw Fatal(std::string(messages::kOutOfMemory));
  }
}

void* runJob(void* raw) {
  auto* job = static_cast<Job*>(raw);
  try {
    runStoppingOnMemory(*job->work);
  } catch (...) {
    job->failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void runOnLargeStack(const std::function<void()>& work) {
  Job job{&work, nullptr};
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) throw std::runtime_error("cannot set up the conversion thread");
  pthread_attr_setstacksize(&attributes, kConversionStackBytes);
  pthread_t thread;
  const int started = pthread_create(&thread, &attributes, &runJob, &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) {
    // No thread could be made (for instance under a tight memory limit): run here.
    runStoppingOnMemory(work);
    return;
  }
  pthread_join(thread, nullptr);
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace morvane::pipeline
