// Which top-level elements still have their memory: a cache that keeps
// something made in the arena notes the element it was made in, and takes it
// only while that element's memory is handed out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane {

/// The numbers of the document's top-level elements whose memory is handed
/// out: those still open, whose memory may yet be given back, and those kept
/// for good. Each element has a number no other has; 0 stands for memory
/// handed out while no element was open, which lives for good.
class ElementMemory {
 public:
  /// The number of the innermost open element (0 while none is open).
  std::uint64_t innermost() const { return innermost_; }
  /// Whether the memory handed out while `element` (an innermost()) was the
  /// innermost element is still handed out.
  /// An element newer than every one open or kept was given back: most
  /// caches ask about an element given back since, and need no search.
  bool lives(std::uint64_t element) const {
    return element == innermost_ || element == 0 ||
           (element <= std::max(innermost_, keptNewest_) && livesSlowly(element));
  }
  /// A new element begins inside those open; its number.
  std::uint64_t begin() {
    innermost_ = ++begun_;
    open_.push_back(innermost_);
    return innermost_;
  }
  /// The innermost element's memory is given back.
  void end() {
    open_.pop_back();
    innermost_ = open_.empty() ? 0 : open_.back();
  }
  /// The memory of the elements open now is kept for good.
  void keepOpen() {
    // Elements open now began after those kept before: kept_ stays sorted.
    kept_.insert(kept_.end(), open_.begin(), open_.end());
    if (!kept_.empty()) keptNewest_ = kept_.back();
    open_.clear();
    innermost_ = 0;
  }
  /// How many elements are open.
  std::size_t open() const { return open_.size(); }

 private:
  bool livesSlowly(std::uint64_t element) const {
    return std::binary_search(open_.begin(), open_.end(), element) ||
           std::binary_search(kept_.begin(), kept_.end(), element);
  }
  std::vector<std::uint64_t> open_;  // in the order they began, their numbers rising
  std::vector<std::uint64_t> kept_;  // rising
  // The newest element kept (0 for none); every element open began after it.
  std::uint64_t keptNewest_ = 0;
  std::uint64_t begun_ = 0;
  std::uint64_t innermost_ = 0;
};

}  // namespace morvane
