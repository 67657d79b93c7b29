#include "model/text.hpp"

#include <cstring>

namespace morvane {

Text Text::copy(TextView chars, Arena& arena) {
  if (chars.empty()) return Text();
  if (chars.size() == 1 && chars[0] < 256) return Text(&kLatin1TextBlocks.blocks[chars[0]].header);
  auto* raw = static_cast<char*>(arena.allocate(sizeof(TextBlock) + chars.size() * sizeof(char32_t), 4));
  auto* block = ::new (raw) TextBlock{static_cast<std::uint32_t>(chars.size())};
  std::memcpy(raw + sizeof(TextBlock), chars.data(), chars.size() * sizeof(char32_t));
  return Text(block);
}

Text Text::copyLatin1(std::string_view bytes, Arena& arena) {
  if (bytes.empty()) return Text();
  if (bytes.size() == 1) return Text(&kLatin1TextBlocks.blocks[static_cast<unsigned char>(bytes[0])].header);
  auto* raw = static_cast<char*>(arena.allocate(sizeof(TextBlock) + bytes.size() * sizeof(char32_t), 4));
  auto* block = ::new (raw) TextBlock{static_cast<std::uint32_t>(bytes.size())};
  auto* chars = reinterpret_cast<char32_t*>(raw + sizeof(TextBlock));
  for (std::size_t i = 0; i < bytes.size(); ++i) chars[i] = static_cast<unsigned char>(bytes[i]);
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
