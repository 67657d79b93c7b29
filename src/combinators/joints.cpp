/*
 * Puts an empty group wherever a control word would run into a following letter: withJoints asks
 * jointAfter about each piece and what follows it, and copies the pieces only once one needs a
 * joint.
 */
#include "combinators/joints.hpp"

#include "model/chars.hpp"

namespace morvane {
namespace {

constexpr TextView kEmptyGroup = U"{}";

bool beginsWithLetter(TextView text) { return !text.empty() && isLetter(text.front()); }

/// The joint after piece `i` (the next piece with characters, or `rest` when
/// none follows and no trap comes first) takes "{}".
bool jointAfter(std::span<const InputPiece> pieces, std::size_t i, const Input& rest) {
  if (pieces[i].trap || !endsWithControlWord(pieces[i].text)) return false;
  for (std::size_t j = i + 1; j < pieces.size(); ++j) {
    if (pieces[j].trap) return false;
    // Empty pieces are passed over: with "\small", "" and "And", it is the first piece that takes
    // the group.
    if (!pieces[j].text.empty()) return beginsWithLetter(pieces[j].text);
  }
  return !rest.atEnd() && isLetter(rest.peek());
}

}  // namespace

bool endsWithControlWord(TextView text) {
  std::size_t name = text.size();
  while (name > 0 && isNameChar(text[name - 1])) --name;
  if (name == text.size()) return false;
  std::size_t backslashes = 0;
  while (backslashes < name && text[name - 1 - backslashes] == U'\\') ++backslashes;
  // Backslashes pair off from the left, so only an odd run leaves one to begin the name: three
  // before "small" do, two do not.
  return backslashes % 2 == 1;
}

bool needsJoint(TextView left, const Input& rest) {
  return !rest.atEnd() && isLetter(rest.peek()) && endsWithControlWord(left);
}

std::span<const InputPiece> withJoints(std::span<const InputPiece> pieces, const Input& rest,
                                       std::vector<InputPiece>& storage) {
  std::size_t i = 0;
  while (i < pieces.size() && !jointAfter(pieces, i, rest)) ++i;
  if (i == pieces.size()) return pieces;
  // `storage` must outlive the returned span, and `pieces` must not view it, since assign
  // overwrites it.
  storage.assign(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  storage.push_back(InputPiece{kEmptyGroup});
  for (++i; i < pieces.size(); ++i) {
    storage.push_back(pieces[i]);
    if (jointAfter(pieces, i, rest)) storage.push_back(InputPiece{kEmptyGroup});
  }
  return storage;
}

}  // namespace morvane
