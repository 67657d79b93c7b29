// CompactText: a long text made by appending, held as one byte per
// character: the ISO 8859-1 characters as their codes, and each character
// beyond, which few documents print, noted apart with its place. The
// conversion's rendered text is as long as the document: one byte per
// character touches a quarter of the pages that characters of 32 bits do.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/text.hpp"

namespace morvane::pipeline {

class CompactText {
 public:
  /// A character beyond ISO 8859-1 and where it stands.
  struct Beyond {
    std::size_t at;
    char32_t c;
  };

  CompactText() = default;
  /// Room for `characters` bytes to begin with; the room is not touched
  /// before it is written.
  explicit CompactText(std::size_t characters);

  void append(TextView text);
  /// Keeps the first `size` characters (at most size()).
  void truncate(std::size_t size) {
    size_ = size;
    while (!beyond_.empty() && beyond_.back().at >= size) beyond_.pop_back();
  }
  std::size_t size() const { return size_; }

  /// A byte for each character: its code, or 0 where a character beyond
  /// ISO 8859-1 stands (`beyond()` has those, in order).
  std::string_view bytes() const { return {reinterpret_cast<const char*>(bytes_.get()), size_}; }
  std::span<const Beyond> beyond() const { return beyond_; }
  std::u32string str() const;

 private:
  void appendNoting(TextView text);

  std::unique_ptr<unsigned char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::vector<Beyond> beyond_;
};

}  // namespace morvane::pipeline
