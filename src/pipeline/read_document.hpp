// Reading the program's document: all of standard input, as ISO 8859-1
// bytes, and the limit on a document's length.
#pragma once

#include <cstdint>
#include <cstdio>

#include "combinators/input.hpp"
#include "pipeline/latin1_output.hpp"

namespace morvane::pipeline {

/// Stops the run with "Document too large: " when `characters` is more than `limit`.
void checkDocumentLength(std::uint64_t characters, std::uint64_t limit = kMaxDocumentCharacters);

/// All of `in`, in the end of the buffer that its characters will take. A
/// file is read straight there; other input (or a file that grows as it is
/// read) first to a buffer that doubles as it fills. The run stops with
/// "Document too large: " as soon as more than `limit` bytes are read, and at
/// once for a file that holds more; a failed read throws std::runtime_error.
Latin1Document readLatin1Document(std::FILE* in, std::uint64_t limit = kMaxDocumentCharacters);

}  // namespace morvane::pipeline
