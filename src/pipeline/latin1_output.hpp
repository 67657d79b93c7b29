// The bytes the program writes: ISO 8859-1, one byte per character. A
// character beyond it is written as what a reader of ISO 8859-1 reads for it
// (a dash as "-", a curly quote as a straight one, an ellipsis as "..."), and
// as "?" when there is no such reading. The library's texts keep every
// character; only the program's output is narrowed.
#pragma once

#include <string>
#include <string_view>

namespace morvane::pipeline {

/// `text` as ISO 8859-1 bytes, with the characters beyond it transliterated.
std::string latin1Output(std::u32string_view text);

}  // namespace morvane::pipeline
