#include "pipeline/large_stack.hpp"

#include <pthread.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace morvane::pipeline {
namespace {

struct Job {
  const std::function<void()>* work;
  std::exception_ptr failure;
};

void* runJob(void* raw) {
  auto* job = static_cast<Job*>(raw);
  try {
    (*job->work)();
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
    work();
    return;
  }
  pthread_join(thread, nullptr);
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace morvane::pipeline
