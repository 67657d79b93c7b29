// The bytes the program reads and writes: ISO 8859-1, one byte per character.
// A character beyond it is written as what a reader of ISO 8859-1 reads for it
// (a dash as "-", a curly quote as a straight one, an ellipsis as "..."), and
// as "?" when there is no such reading. The library's texts keep every
// character; only the program's output is narrowed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace morvane::pipeline {

/// Bytes in a buffer of their own that is not zero-filled before it is
/// written: the program's input and output, each as large as a document. The
/// buffer is made of characters of 32 bits, written as bytes: the output's
/// bytes then take over the buffer whose characters the conversion read.
struct Bytes {
  std::unique_ptr<char32_t[]> storage;
  std::size_t size = 0;
  /// A buffer with room for `capacity` bytes.
  static std::unique_ptr<char32_t[]> room(std::size_t capacity) {
    return std::unique_ptr<char32_t[]>(new char32_t[(capacity + sizeof(char32_t) - 1) / sizeof(char32_t)]);
  }
  char* data() const { return reinterpret_cast<char*>(storage.get()); }
  std::string_view view() const { return {data(), size}; }
};

/// A document of ISO 8859-1 bytes read into the end of a buffer with room for
/// its characters: the conversion widens the bytes in place as it normalises
/// them, so that the run holds the document's text once. The characters are
/// written from the start while the bytes are read from the end, and never
/// more characters than bytes read: with the bytes placed as here, a write
/// (sixteen characters at a time) stays clear of every byte still to read.
class Latin1Document {
 public:
  /// Room for up to `capacity` bytes, none read yet.
  explicit Latin1Document(std::size_t capacity)
      : storage_(new char32_t[capacity + kSpareCharacters]), capacity_(capacity) {}
  /// Where the bytes are read to: room for `capacity()` of them.
  char* bytes() { return reinterpret_cast<char*>(storage_.get() + capacity_ + kSpareCharacters) - capacity_; }
  std::string_view view() { return {bytes(), size}; }
  std::size_t capacity() const { return capacity_; }
  /// The buffer the characters are written to, from its start: room for one
  /// character per byte, the terminating zero and a block of sixteen.
  char32_t* characters() { return storage_.get(); }
  /// The whole buffer, handed over once its characters are no longer read
  /// (for the output's bytes), with its size in bytes.
  std::unique_ptr<char32_t[]> takeStorage(std::size_t& bytes) {
    bytes = (capacity_ + kSpareCharacters) * sizeof(char32_t);
    return std::move(storage_);
  }

  std::size_t size = 0;  // the bytes read, at most capacity()

 private:
  // The terminating zero, a block of sixteen characters written whole, and
  // one more character, so that the bytes lie at least 68 bytes beyond three
  // times their count from the start.
  static constexpr std::size_t kSpareCharacters = 18;
  // Characters, read as bytes while they are ISO 8859-1 bytes still (a
  // character type may read the bytes of any object).
  std::unique_ptr<char32_t[]> storage_;
  std::size_t capacity_;
};

/// The bytes written for `c`, a character above U+00FF.
std::string_view latin1Written(char32_t c);

/// `text` as ISO 8859-1 bytes, with the characters beyond it transliterated.
std::string latin1Output(std::u32string_view text);

}  // namespace morvane::pipeline
