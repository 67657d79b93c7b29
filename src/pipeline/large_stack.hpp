// Runs a conversion on a large stack of its own: nesting in a document turns
// into recursion in the readers (bounded at 5000 levels), and a thread's
// default stack is too small for that.
#pragma once

#include <functional>

namespace morvane::pipeline {

/// Stack size of the conversion.
inline constexpr std::size_t kConversionStackBytes = std::size_t{512} * 1024 * 1024;

/// Runs `work` on a stack of kConversionStackBytes (switched to on this thread
/// where the platform allows, else on a thread of its own) and returns after it;
/// an exception thrown by `work` is rethrown here, except that a failed
/// allocation becomes the fatal stop "Out of memory." like every other.
void runOnLargeStack(const std::function<void()>& work);

}  // namespace morvane::pipeline
