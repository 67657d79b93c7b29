#include "pipeline/large_stack.hpp"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define MORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANE_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef MORVANE_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace morvane::pipeline {
namespace {

struct Job {
  const std::function<void()>* work;
  std::exception_ptr failure;
#ifdef MORVANE_ADDRESS_SANITIZER
  // The caller's stack, for the sanitizer's switch back to it.
  void* callerFakeStack = nullptr;
  const void* callerBottom = nullptr;
  std::size_t callerSize = 0;
#endif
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

/// Runs the job's work and keeps what it throws: no exception may leave the
/// stack it was thrown on.
void runCatching(Job& job) {
  try {
    runStoppingOnMemory(*job.work);
  } catch (...) {
    job.failure = std::current_exception();
  }
}

#if defined(__x86_64__) && defined(__linux__)
#define MORVANE_OWN_STACK 1

// morvane_call_on_stack(argument, function, top) calls function(argument)
// with the stack pointer at `top` (16-byte aligned) and returns once it
// returns, on the caller's stack again. The frame pointer keeps the
// caller's frame, so unwinding and back traces go on across the switch.
asm(R"(
  .text
  .p2align 4
  .globl morvane_call_on_stack
  .hidden morvane_call_on_stack
  .type morvane_call_on_stack, @function
morvane_call_on_stack:
  .cfi_startproc
  pushq %rbp
  .cfi_def_cfa_offset 16
  .cfi_offset %rbp, -16
  movq %rsp, %rbp
  .cfi_def_cfa_register %rbp
  movq %rdx, %rsp
  callq *%rsi
  movq %rbp, %rsp
  popq %rbp
  .cfi_def_cfa %rsp, 8
  ret
  .cfi_endproc
  .size morvane_call_on_stack, .-morvane_call_on_stack
)");
extern "C" void morvane_call_on_stack(void* argument, void (*function)(void*), void* top);

void runOnOwnStack(void* raw) {
  auto& job = *static_cast<Job*>(raw);
#ifdef MORVANE_ADDRESS_SANITIZER
  __sanitizer_finish_switch_fiber(nullptr, &job.callerBottom, &job.callerSize);
#endif
  runCatching(job);
#ifdef MORVANE_ADDRESS_SANITIZER
  // This stack is left for good.
  __sanitizer_start_switch_fiber(nullptr, job.callerBottom, job.callerSize);
#endif
}

/// Runs the job on a stack of its own, mapped for it, on this thread; false
/// when the stack cannot be mapped.
bool runOnMappedStack(Job& job) {
  const std::size_t guard = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t size = kConversionStackBytes + guard;
  void* const mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (mapped == MAP_FAILED) return false;
  auto* const bottom = static_cast<char*>(mapped);
  // The lowest page stays unmapped for reading and writing: running past the
  // stack's end stops the program instead of writing over other memory.
  if (mprotect(bottom, guard, PROT_NONE) != 0) {
    munmap(mapped, size);
    return false;
  }
  char* const top = bottom + size;
#ifdef MORVANE_ADDRESS_SANITIZER
  __sanitizer_start_switch_fiber(&job.callerFakeStack, bottom + guard, kConversionStackBytes);
#endif
  morvane_call_on_stack(&job, &runOnOwnStack, top);
#ifdef MORVANE_ADDRESS_SANITIZER
  __sanitizer_finish_switch_fiber(job.callerFakeStack, nullptr, nullptr);
#endif
  munmap(mapped, size);
  return true;
}
#else

void* runOnThread(void* raw) {
  runCatching(*static_cast<Job*>(raw));
  return nullptr;
}

/// Runs the job on a thread of its own with the large stack; false when no
/// thread could be made.
bool runOnLargeThread(Job& job) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) throw std::runtime_error("cannot set up the conversion thread");
  pthread_attr_setstacksize(&attributes, kConversionStackBytes);
  pthread_t thread;
  const int started = pthread_create(&thread, &attributes, &runOnThread, &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) return false;
  pthread_join(thread, nullptr);
  return true;
}
#endif

}  // namespace

void runOnLargeStack(const std::function<void()>& work) {
  Job job{&work, nullptr};
#ifdef MORVANE_OWN_STACK
  // The stack is switched on this thread: a second thread would make the
  // kernel flush the other processor's address translations at every page
  // the conversion gives back, and give the conversion a heap of its own
  // that grows a page at a time.
  const bool ran = runOnMappedStack(job);
#else
  const bool ran = runOnLargeThread(job);
#endif
  if (!ran) {
    // No stack could be made (for instance under a tight memory limit): run here.
    runStoppingOnMemory(work);
    return;
  }
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace morvane::pipeline
