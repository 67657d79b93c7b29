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
/// written: the program's input and output, each as large as a document.
struct Bytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
};

/// The bytes written for `c`, a character above U+00FF.
std::string_view latin1Written(char32_t c);

/// `text` as ISO 8859-1 bytes, with the characters beyond it transliterated.
std::string latin1Output(std::u32string_view text);

}  // namespace morvane::pipeline
