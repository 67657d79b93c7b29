// Reading a named file as text in the environment's encoding, for the file
// conversion. The codeset of the environment locale (LC_ALL, LC_CTYPE, LANG)
// decides: UTF-8 when it is UTF-8, ISO 8859-1 otherwise (the C and POSIX
// locales included). Line ends are kept as read.
#pragma once

#include <string>
#include <string_view>

namespace morvane::pipeline {

/// The characters of the file at `path`. Throws std::runtime_error naming the
/// path when the file cannot be opened or read, or holds bytes that are not UTF-8
/// while the environment's codeset is UTF-8.
std::u32string readTextFile(const std::string& path);

/// Bytes decoded as UTF-8; throws std::runtime_error naming `path` and the byte
/// offset at the first malformed sequence (overlong forms, surrogates and codes
/// above U+10FFFF included).
std::u32string decodeUtf8(std::string_view bytes, const std::string& path);

/// Whether the codeset of the environment locale is UTF-8 (read afresh at each call).
bool environmentCodesetIsUtf8();

}  // namespace morvane::pipeline
