#include "combinators/rewrite_bound.hpp"

#include <string>

#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"

namespace morvane {

void RewriteBound::count(const DocumentAnchor& anchor, std::uint64_t characters) {
  const Place place{anchor.segmentId(), anchor.offset};
  if (!started_ || !(place == last_)) {
    // A document character was consumed since the last rewrite (or this is
    // the first), or the reading came back to a place it had left.
    if (started_) left_[slotOf(last_)] = Left{last_, rewrites_};
    const Left& back = left_[slotOf(place)];
    started_ = true;
    last_ = place;
    rewrites_ = back.place == place ? back.rewrites : 0;
    characters_ = 0;
  }
  ++rewrites_;
  ++total_;
  characters_ += characters;
  putBack_ += characters;
  if (rewrites_ > kMaxRewrites || characters_ > maxCharacters_ || total_ > maxTotal_ || putBack_ > maxPutBack_) stop();
}

void RewriteBound::stop() { throw Fatal(std::string(messages::kTooManyExpansions)); }

}  // namespace morvane
