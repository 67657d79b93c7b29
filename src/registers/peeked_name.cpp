/*
 * Peeks a name in the current text segment first, and through the caller's buffer only when the
 * segment may cut it off.
 */
#include "registers/peeked_name.hpp"

#include "scan/names.hpp"

namespace morvane::registers {

TextView peekedControlSequence(const Input& in, std::span<char32_t, kLongestPeekedName + 1> buffer) {
  const TextView rest = in.segmentRest();
  if (rest.size() > 2) {
    if (!isNameChar(rest[1])) return rest.substr(0, 2);
    std::size_t end = 2;
    while (end < rest.size() && end <= kLongestPeekedName + 1 && isNameChar(rest[end])) ++end;
    // A name reaching the segment's end may go on beyond it. The loop stops at 33, so an `end` of
    // 32 is a backslash and 31 characters, the longest accepted.
    if (end < rest.size()) return end <= kLongestPeekedName + 1 ? rest.substr(0, end) : TextView();
  }
  buffer[0] = U'\\';
  const std::size_t length = scan::peekName(in.next(), buffer.subspan(1));
  return length == 0 ? TextView() : TextView(buffer.data(), 1 + length);
}

}  // namespace morvane::registers
