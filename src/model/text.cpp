/*
 * Makes texts in an arena and converts between characters and ISO 8859-1 bytes. Each maker first
 * tries the static blocks for empty and one-character texts, then takes one block of the exact
 * size and fills it before a Text points to it.
 */
#include "model/text.hpp"

#include <cstring>

namespace morvane {

namespace {

/// A block for `size` characters in `arena`, to be written at `chars`.
const TextBlock* newBlock(std::size_t size, Arena& arena, char32_t*& chars) {
  // Header and characters share one allocation: 5 characters take 4 + 20 = 24 bytes. The caller
  // must write all of them.
  auto* raw = static_cast<char*>(arena.allocate(sizeof(TextBlock) + size * sizeof(char32_t), 4));
  auto* block = ::new (raw) TextBlock{static_cast<std::uint32_t>(size)};
  chars = reinterpret_cast<char32_t*>(raw + sizeof(TextBlock));
  return block;
}

}  // namespace

Text Text::copy(TextView chars, Arena& arena) {
  if (chars.empty()) return Text();
  if (chars.size() == 1 && chars[0] < 256) return Text(&kLatin1TextBlocks.blocks[chars[0]].header);
  char32_t* out = nullptr;
  const TextBlock* block = newBlock(chars.size(), arena, out);
  std::memcpy(out, chars.data(), chars.size() * sizeof(char32_t));
  return Text(block);
}

Text Text::joined(std::initializer_list<TextView> parts, Arena& arena) {
  std::size_t size = 0;
  for (const TextView part : parts) size += part.size();
  // The empty text and one character as copy gives them.
  if (size <= 1) {
    // At most one part is non-empty here, and it holds the single character.
    for (const TextView part : parts)
      if (!part.empty()) return single(part[0], arena);
    return Text();
  }
  char32_t* out = nullptr;
  const TextBlock* block = newBlock(size, arena, out);
  for (const TextView part : parts) {
    // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!part.empty()) std::memcpy(out, part.data(), part.size() * sizeof(char32_t));
    out += part.size();
  }
  return Text(block);
}

Text Text::copyLatin1(std::string_view bytes, Arena& arena) {
  if (bytes.empty()) return Text();
  // Through unsigned char, since a plain char may be signed and 0xE9 would become a negative
  // index.
  if (bytes.size() == 1) return Text(&kLatin1TextBlocks.blocks[static_cast<unsigned char>(bytes[0])].header);
  char32_t* out = nullptr;
  const TextBlock* block = newBlock(bytes.size(), arena, out);
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
  return Text(block);
}

std::string latin1(TextView text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) out.push_back(static_cast<char>(c < 256 ? c : U'?'));
  return out;
}

std::u32string fromLatin1(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) out.push_back(c);
  return out;
}

}  // namespace morvane
