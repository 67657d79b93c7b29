/*
 * Turns a named file into 32-bit characters in two stages: all its bytes are read first, then
 * decoded by the encoding the environment's locale selects. The UTF-8 decoder is strict and stops
 * at the first bad sequence instead of substituting a character. Failures to open, read or decode
 * leave through one helper that puts the path before the message.
 */
#include "pipeline/read_text_file.hpp"

#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "model/text.hpp"

namespace morvane::pipeline {
namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

// `error` is passed by value, so the string building here cannot change the errno being reported.
[[noreturn]] void failWithErrno(const std::string& path, const char* what, int error) {
  fail(path, std::string(what) + ": " + std::error_code(error, std::generic_category()).message());
}

// "UTF-8", "utf8", "UTF_8" and the like.
bool namesUtf8(const char* codeset) {
  // Lowers ASCII letters by hand, so the result depends on no locale. "ISO-8859-1" becomes
  // "iso88591" and does not match.
  std::string letters;
  for (const char* p = codeset; *p != '\0'; ++p) {
    if (*p == '-' || *p == '_') continue;
    letters += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
  }
  return letters == "utf8";
}

std::string readBytes(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) failWithErrno(path, "cannot open", errno);
  std::string bytes;
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
  // fread returns 0 at the end and on failure alike; without this check a partly read file would
  // pass as whole.
  if (std::ferror(file.get())) failWithErrno(path, "cannot read", errno);
  return bytes;
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

bool environmentCodesetIsUtf8() {
  // A locale object of its own, so the process locale is neither read nor changed.
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;  // an unknown locale is the C locale
  const char* codeset = nl_langinfo_l(CODESET, locale);
  // The name belongs to the locale object, so it must be compared before freelocale.
  const bool utf8 = codeset != nullptr && namesUtf8(codeset);
  freelocale(locale);
  return utf8;
}

std::u32string decodeUtf8(std::string_view bytes, const std::string& path) {
  std::u32string out;
  // Each character takes at least one byte, so this room suffices.
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      out += b0;
      ++i;
      continue;
    }
    // The length of the sequence and the range its second byte must lie in
    // (which rules out overlong forms, surrogates and codes above U+10FFFF).
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t code = 0;
    // Lead bytes outside these three ranges, such as a stray continuation byte or 0xC0, leave
    // `length` at 0 and are rejected below.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      code = b0 & 0x0F;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      code = b0 & 0x07;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    }
    // Checking the length first keeps the loop within the input when a sequence is cut off at the
    // end.
    bool valid = length != 0 && i + length <= n;
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      valid = k == 1 ? b >= low && b <= high : isContinuation(b);
      // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      code = (code << 6) | (b & 0x3F);
    }
    // The offset is that of the sequence's first byte, even when a later byte is the bad one.
    if (!valid) fail(path, "invalid UTF-8 byte sequence at byte offset " + std::to_string(i));
    out += code;
    i += length;
  }
  return out;
}

std::u32string readTextFile(const std::string& path) {
  const std::string bytes = readBytes(path);
  return environmentCodesetIsUtf8() ? decodeUtf8(bytes, path) : fromLatin1(bytes);
}

}  // namespace morvane::pipeline
