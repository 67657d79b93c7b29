#include "combinators/remembered_loop.hpp"

namespace morvane {

void RememberedLoop::recordFailure(Reply<Unit>& r) {
  if (stoppedAtStart_) r.consumed = startConsumed_;
  // A loop stopped by its own end test (which failed after consuming input:
  // neither a recorded place nor its item stopped it) tells nothing about
  // other loops.
  if (!stopped_ && !itemFailed_) return;
  // From the recorded places read through, this loop is known to fail too.
  for (std::size_t i = passedBase_; i < passedRecords_.size(); ++i)
    env_.memo.addLoopFailed(passedRecords_[i], facts_.maker);
  if (places_.size() == base_) return;
  // The place where the item failed empty reads no item from there.
  if (itemFailedEmpty_ && !stopped_ && !joined_) {
    if (keptLast_)
      places_.back().consumed = false;
    else
      places_.push_back(LoopPlace{last_, endTexts_.at(last_.input), false});
  }
  // Each kept place's record holds the end texts from it to where the reading stopped.
  std::uint64_t after = joined_ ? joinedEndTexts_ : 0;
  for (std::size_t i = places_.size(); i-- > base_;) {
    after |= places_[i].endTexts;
    if (places_[i].live)
      env_.memo.recordLoop(facts_.reader, places_[i].segment, places_[i].offset, places_[i].state,
                           FailureMemo::LoopFailure{after, {facts_.maker}, places_[i].consumed});
  }
}

}  // namespace morvane
