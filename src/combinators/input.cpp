#include "combinators/input.hpp"

#include <string>

#include "morvane/morvane.hpp"

namespace morvane {

Input Input::document(TextView text, Arena& arena) {
  if (text.empty()) return Input(nullptr, 0, Point{1, 1});
  auto* seg = arena.make<Segment>(
      Segment{text.data(), static_cast<std::uint32_t>(text.size()), nullptr, 0, true, nullptr});
  return Input(seg, 0, Point{1, 1});
}

void Input::popSegments() {
  while (seg_ && off_ >= seg_->length) {
    if (seg_->trap) throw Fatal(std::string(seg_->trap));
    off_ = seg_->belowOffset;
    seg_ = seg_->below;
  }
}

Input Input::pushFront(TextView text, bool fromDocument, Arena& arena) const {
  if (text.empty()) return *this;
  auto* seg = arena.make<Segment>(
      Segment{text.data(), static_cast<std::uint32_t>(text.size()), seg_, off_, fromDocument, nullptr});
  return Input(seg, 0, pos_);
}

}  // namespace morvane
