#include "combinators/input.hpp"

#include <string>

#include "morvane/morvane.hpp"

namespace morvane {

Input Input::document(TextView text, Arena& arena) {
  if (text.empty()) return Input(nullptr, 0, Point{1, 1});
  auto* seg = arena.make<Segment>(
      Segment{text.data(), static_cast<std::uint32_t>(text.size()), nullptr, 0, true, nullptr, nullptr, 0});
  return Input(seg, 0, Point{1, 1});
}

void Input::popSegments() {
  while (seg_ && off_ >= seg_->length) {
    if (seg_->trap) throw Fatal(std::string(seg_->trap));
    off_ = seg_->belowOffset;
    seg_ = seg_->below;
  }
}

namespace {

const Segment* stack(TextView text, const char* trap, const Segment* below, std::uint32_t belowOffset,
                     bool fromDocument, Arena& arena) {
  DocumentAnchor anchor;
  if (below) anchor = below->fromDocument ? DocumentAnchor{below, belowOffset}
                                          : DocumentAnchor{below->anchor, below->anchorOffset};
  return arena.make<Segment>(Segment{text.data(), static_cast<std::uint32_t>(text.size()), below, belowOffset,
                                     fromDocument, trap, anchor.segment, anchor.offset});
}

}  // namespace

Input Input::pushFront(TextView text, bool fromDocument, Arena& arena) const {
  if (text.empty()) return *this;
  return Input(stack(text, nullptr, seg_, off_, fromDocument, arena), 0, pos_);
}

Input Input::replaceRest(TextView text, bool fromDocument, Arena& arena) const {
  if (text.empty()) return Input(nullptr, 0, pos_);
  return Input(stack(text, nullptr, nullptr, 0, fromDocument, arena), 0, pos_);
}

Input Input::pushPieces(std::span<const InputPiece> pieces, bool fromDocument, Arena& arena) const {
  const Segment* top = seg_;
  std::uint32_t offset = off_;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (!it->trap && it->text.empty()) continue;
    top = stack(it->trap ? TextView() : it->text, it->trap, top, offset, fromDocument, arena);
    offset = 0;
  }
  return Input(top, offset, pos_);
}

}  // namespace morvane
