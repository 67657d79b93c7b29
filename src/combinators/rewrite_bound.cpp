#include "combinators/rewrite_bound.hpp"

#include <string>

#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"

namespace morvane {

void RewriteBound::count(const DocumentAnchor& anchor, std::uint64_t characters) {
  if (!started_ || !(anchor == last_)) {
    // A document character was consumed since the last rewrite (or this is
    // the first), or the reading came back to a place it had left.
    if (started_) {
      left_[slotOf(last_)] = Left{last_, rewrites_};
      leftStored_ = true;
    }
    const Left& back = left_[slotOf(anchor)];
    started_ = true;
    last_ = anchor;
    rewrites_ = back.anchor == anchor ? back.rewrites : 0;
    characters_ = 0;
  }
  ++rewrites_;
  ++total_;
  characters_ += characters;
  putBack_ += characters;
  if (rewrites_ > kMaxRewrites || characters_ > maxCharacters_ || total_ > maxTotal_ || putBack_ > maxPutBack_)
    stop();
}

void RewriteBound::stop() { throw Fatal(std::string(messages::kTooManyExpansions)); }

void RewriteBound::forgetPlacesLeftIn(const Arena& arena, const Arena::Mark& mark, bool lastMark) {
  if (!leftStored_) return;
  if (lastMark) leftStored_ = false;
  for (Left& left : left_)
    if (left.anchor.segment && arena.allocatedSince(mark, left.anchor.segment)) left = Left{};
}

void RewriteBound::forgetLastSegment() {
  // An address no segment can have: the next anchor differs from it.
  static const Segment kGone{};
  last_.segment = &kGone;
}

}  // namespace morvane
