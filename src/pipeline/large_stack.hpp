// Runs a conversion on a stack of its own: nesting in a document turns into
// recursion in the readers, bounded by the nesting bound, and a thread's
// default stack holds only part of that. The stack is sized from what a
// nesting level takes; where that much cannot be had (under a limit on the
// address space, say), the bound is lowered to what the stack holds, so that
// deep nesting always ends in the nesting stop and never in a crash.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "combinators/env.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define MORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANE_ADDRESS_SANITIZER 1
#endif
#endif

namespace morvane::pipeline {

inline constexpr std::size_t kMiB = std::size_t{1} << 20;

// The stack a nesting level takes, with a margin of about a third over the
// deepest level measured, and the stack that the frames below the first
// level, the unwinding of a stop and the output take.
#if defined(MORVANE_ADDRESS_SANITIZER)
// The sanitizer's frames are about three times larger: the deepest level
// measured (an environment with an optional argument, "\begin{x}[") takes
// 17.6 KiB.
inline constexpr std::size_t kStackBytesPerLevel = 24 * 1024;
inline constexpr std::size_t kStackBytesBelowLevels = 1 * kMiB;
#elif defined(__OPTIMIZE__)
// The deepest level measured ("\begin{x}[") takes 6.1 KiB; braces take
// 2.1 KiB, "\begin{x}" 5.5 KiB, "\parbox[" 4.5 KiB.
inline constexpr std::size_t kStackBytesPerLevel = 8 * 1024;
inline constexpr std::size_t kStackBytesBelowLevels = kMiB / 4;
#else
// Unoptimised code: the deepest level measured (a user environment with an
// optional argument) takes 7.3 KiB.
inline constexpr std::size_t kStackBytesPerLevel = 10 * 1024;
inline constexpr std::size_t kStackBytesBelowLevels = kMiB / 4;
#endif

/// The nesting bound that a stack of `bytes` holds: kMaxNesting at most, and
/// 0 when it holds not even the frames below the first level.
constexpr std::uint32_t nestingBoundFor(std::size_t bytes) {
  if (bytes <= kStackBytesBelowLevels) return 0;
  const std::size_t levels = (bytes - kStackBytesBelowLevels) / kStackBytesPerLevel;
  return static_cast<std::uint32_t>(std::min<std::size_t>(kMaxNesting, levels));
}

/// The stack of a conversion: room for kMaxNesting levels (about 40 MiB in
/// an optimised build), or the small stack that the MORVANE_SMALL_STACK build
/// option asks for, to try the lowered bound.
#if defined(MORVANE_SMALL_STACK)
inline constexpr std::size_t kConversionStackBytes = 4 * kMiB;
#elif defined(MORVANE_ADDRESS_SANITIZER)
// When an exception starts unwinding, the sanitizer clears the marks of the
// frames it leaves only if they span at most 64 MiB; the marks left by
// deeper frames would make it report the frames that later take their
// place. Its stack is kept within that, with a lower bound.
inline constexpr std::size_t kConversionStackBytes =
    std::min(64 * kMiB, kStackBytesBelowLevels + kMaxNesting * kStackBytesPerLevel);
#else
inline constexpr std::size_t kConversionStackBytes = kStackBytesBelowLevels + kMaxNesting * kStackBytesPerLevel;
#endif

/// The nesting bound of a conversion whose stack could be had in full.
inline constexpr std::uint32_t kConversionNestingBound = nestingBoundFor(kConversionStackBytes);

/// Under a limit on the address space, the stack takes at most this share
/// of what is left under it: the rest is for the conversion's memory.
inline constexpr std::size_t kAddressSpaceShare = 4;

/// The stack to ask for when `left` bytes of address space are left under the
/// limit on it.
constexpr std::size_t stackBytesWithin(std::size_t left) {
  return std::min(kConversionStackBytes, left / kAddressSpaceShare);
}

/// Runs `work` on a stack of kConversionStackBytes (switched to on this
/// thread where the platform allows, else on a thread of its own) and returns
/// after it. `work` is given the nesting bound that its stack holds: a
/// smaller stack where that much cannot be had, and the caller's own
/// stack, with the bound it holds, where none can. An exception thrown by
/// `work` is rethrown here, except that a failed allocation becomes the fatal
/// stop "Out of memory." like every other.
void runOnLargeStack(const std::function<void(std::uint32_t nestingBound)>& work);

}  // namespace morvane::pipeline
