// TextJoiner: joins texts into one arena Text, copying only when more than one
// non-empty piece arrives (most blank texts are empty or one character).
#pragma once

#include <cstring>
#include <initializer_list>
#include <new>
#include <string>

#include "model/text.hpp"

namespace morvane::scan {

/// The pieces joined into one Text, as Text::copy of their joined characters
/// makes it (static for the empty text and single Latin-1 characters), with
/// no buffer in between.
inline Text joinTexts(Arena& arena, std::initializer_list<TextView> pieces) {
  std::size_t length = 0;
  const TextView* only = nullptr;
  for (const TextView& p : pieces) {
    length += p.size();
    if (!p.empty()) only = &p;
  }
  if (length <= 1) return length == 0 ? Text() : Text::copy(*only, arena);
  auto* raw = static_cast<char*>(arena.allocate(sizeof(TextBlock) + length * sizeof(char32_t), 4));
  const auto* block = ::new (raw) TextBlock{static_cast<std::uint32_t>(length)};
  char* out = raw + sizeof(TextBlock);
  for (const TextView& p : pieces) {
    if (p.empty()) continue;
    std::memcpy(out, p.data(), p.size() * sizeof(char32_t));
    out += p.size() * sizeof(char32_t);
  }
  return Text::fromBlock(block);
}

class TextJoiner {
 public:
  explicit TextJoiner(Arena& arena) : arena_(arena) {}
  void append(const Text& t) {
    if (t.empty()) return;
    if (pieces_ == 0) {
      first_ = t;
    } else {
      if (pieces_ == 1) buffer_.assign(first_.view());
      buffer_.append(t.view());
    }
    ++pieces_;
  }
  void append(TextView t) {
    if (t.empty()) return;
    if (pieces_ == 0) {
      buffer_.assign(t);
      pieces_ = 2;  // the view is not an arena text: always copy
      return;
    }
    if (pieces_ == 1) buffer_.assign(first_.view());
    buffer_.append(t);
    pieces_ = 2;
  }
  Text text() const { return pieces_ == 0 ? Text() : pieces_ == 1 ? first_ : Text::copy(buffer_, arena_); }

 private:
  Arena& arena_;
  Text first_;
  std::u32string buffer_;
  int pieces_ = 0;
};

}  // namespace morvane::scan
