// TextOut: the text the renderer appends to. Nearly every node appends a
// few characters (its blank, one letter, a placeholder word) or a run of
// plain text: the appends are made in place, with one test of the room
// left, and only making more room is a call.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "model/text.hpp"

namespace morvane::render {

class TextOut {
 public:
  TextOut() = default;
  /// Room for `characters` to begin with.
  explicit TextOut(std::size_t characters) { reserve(characters); }
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  TextOut(TextOut&& other) noexcept { *this = std::move(other); }
  TextOut& operator=(TextOut&& other) noexcept {
    chars_ = std::move(other.chars_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }
  const char32_t* data() const { return chars_.get(); }
  TextView view() const { return TextView(chars_.get(), size_); }
  std::u32string str() const { return std::u32string(view()); }
  char32_t& operator[](std::size_t i) { return chars_[i]; }
  char32_t operator[](std::size_t i) const { return chars_[i]; }
  char32_t& back() { return chars_[size_ - 1]; }

  void push_back(char32_t c) {
    if (size_ == capacity_) [[unlikely]]
      grow(1);
    chars_[size_++] = c;
  }
  void append(TextView text) { append(text.data(), text.size()); }
  void append(const char32_t* text, std::size_t n) {
    if (capacity_ - size_ < n) [[unlikely]]
      grow(n);
    // Mostly a few characters: copied here rather than by a call.
    char32_t* const to = chars_.get() + size_;
    if (n <= 8) {
      for (std::size_t i = 0; i < n; ++i) to[i] = text[i];
    } else {
      std::memcpy(to, text, n * sizeof(char32_t));
    }
    size_ += n;
  }
  /// Where `n` more characters go after the text, with room for them; they
  /// count once `added` is told how many were written.
  char32_t* roomFor(std::size_t n) {
    if (capacity_ - size_ < n) [[unlikely]]
      grow(n);
    return chars_.get() + size_;
  }
  void added(std::size_t n) { size_ += n; }
  /// Keeps the first `size` characters; a larger size adds zeros.
  void resize(std::size_t size) {
    if (size > size_) {
      char32_t* const to = roomFor(size - size_);
      std::fill(to, to + (size - size_), U'\0');
    }
    size_ = size;
  }
  void clear() { size_ = 0; }
  void reserve(std::size_t characters) {
    if (characters > capacity_) grow(characters - size_);
  }

 private:
  /// Makes room for at least `more` characters after the text.
  [[gnu::noinline]] void grow(std::size_t more);

  std::unique_ptr<char32_t[]> chars_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace morvane::render
