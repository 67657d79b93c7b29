#include "pipeline/large_stack.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"

#ifdef MORVANE_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace morvane::pipeline {
namespace {

struct Job {
  const std::function<void(std::uint32_t)>* work = nullptr;
  std::uint32_t nestingBound = 0;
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
void runStoppingOnMemory(const std::function<void(std::uint32_t)>& work, std::uint32_t nestingBound) {
  try {
    work(nestingBound);
  } catch (const std::bad_alloc&) {
    throw Fatal(std::string(messages::kOutOfMemory));
  }
}

/// Runs the job's work and keeps what it throws: no exception may leave the
/// stack it was thrown on.
void runCatching(Job& job) {
  try {
    runStoppingOnMemory(*job.work, job.nestingBound);
  } catch (...) {
    job.failure = std::current_exception();
  }
}

std::size_t pageBytes() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

/// The address space the process maps, from /proc/self/statm; 0 when it
/// cannot be read.
std::size_t addressSpaceInUse() {
  const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  char text[64];
  const ssize_t n = read(file, text, sizeof text - 1);
  close(file);
  if (n <= 0) return 0;
  std::size_t pages = 0;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pages = pages * 10 + (text[i] - '0');
  return pages * pageBytes();
}

/// The address space left under the process's limit on it, or the largest
/// size when there is no limit.
std::size_t addressSpaceLeft() {
  rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::numeric_limits<std::size_t>::max();
  const std::size_t used = addressSpaceInUse();
  return limit.rlim_cur > used ? static_cast<std::size_t>(limit.rlim_cur) - used : 0;
}

/// The stack left to the calling thread below its current frame; 0 when its
/// bounds are not known.
std::size_t callerStackLeft() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* lowest = nullptr;
  std::size_t size = 0;
  std::size_t guard = 0;
  const bool known =
      pthread_attr_getstack(&attributes, &lowest, &size) == 0 && pthread_attr_getguardsize(&attributes, &guard) == 0;
  pthread_attr_destroy(&attributes);
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  const auto bottom = reinterpret_cast<std::uintptr_t>(lowest) + guard;
  return known && here > bottom ? here - bottom : 0;
}

#if defined(__x86_64__) && defined(__linux__) && !defined(MORVANE_CONVERSION_THREAD)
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

/// Runs the job on a stack of `bytes` (a multiple of the page size) of its
/// own, mapped for it, on this thread; false when the stack cannot be mapped.
bool runOnStackOf(std::size_t bytes, Job& job) {
  const std::size_t guard = pageBytes();
  const std::size_t size = bytes + guard;
  void* const mapped =
      mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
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
  __sanitizer_start_switch_fiber(&job.callerFakeStack, bottom + guard, bytes);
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

/// Runs the job on a thread of its own with a stack of `bytes` (a multiple
/// of the page size); false when no such thread could be made.
bool runOnStackOf(std::size_t bytes, Job& job) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) throw std::runtime_error("cannot set up the conversion thread");
  const bool sized = pthread_attr_setstacksize(&attributes, bytes) == 0;
  pthread_t thread;
  const bool started = sized && pthread_create(&thread, &attributes, &runOnThread, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return false;
  pthread_join(thread, nullptr);
  return true;
}
#endif

}  // namespace

void runOnLargeStack(const std::function<void(std::uint32_t)>& work) {
  Job job;
  job.work = &work;
  // The stack is switched on this thread where the platform allows: a
  // second thread would make the kernel flush the other processor's address
  // translations at every page the conversion gives back, and give the
  // conversion a heap of its own that grows a page at a time.
  //
  // A stack that cannot be had is tried at half its size, down to one that
  // holds few levels more than the frames below them.
  const std::size_t page = pageBytes();
  std::size_t bytes = stackBytesWithin(addressSpaceLeft()) / page * page;
  for (; bytes >= 2 * kStackBytesBelowLevels; bytes = bytes / 2 / page * page) {
    job.nestingBound = nestingBoundFor(bytes);
    if (!runOnStackOf(bytes, job)) continue;
    if (job.failure) std::rethrow_exception(job.failure);
    return;
  }
  // No stack could be had (for instance when little memory is left): run
  // here, with the levels this thread's stack holds.
  runStoppingOnMemory(work, nestingBoundFor(callerStackLeft()));
}

}  // namespace morvane::pipeline
