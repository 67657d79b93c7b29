#include "pipeline/latin1_output.hpp"

namespace morvane::pipeline {
namespace {

/// What a reader of ISO 8859-1 reads for `c` (above U+00FF); empty when nothing fits.
std::string_view transliteration(char32_t c) {
  switch (c) {
    case U'\u2010':
    case U'\u2011':
    case U'\u2012':
    case U'\u2013':
    case U'\u2014':
    case U'\u2015':
      return "-";
    case U'\u2018':
    case U'\u2019':
    case U'\u201A':
    case U'\u201B':
    case U'\u2032':
      return "'";
    case U'\u201C':
    case U'\u201D':
    case U'\u201E':
    case U'\u201F':
    case U'\u2033':
      return "\"";
    case U'\u2026':
      return "...";
    case U'\u2022':
      return "*";
    case U'\u20AC':
      return "EUR";
    case U'\u2122':
      return "(TM)";
    case U'\u0152':
      return "OE";
    case U'\u0153':
      return "oe";
    case U'\u2002':
    case U'\u2003':
    case U'\u2009':
    case U'\u200A':
    case U'\u202F':
      return " ";
    default:
      return {};
  }
}

}  // namespace

std::string_view latin1Written(char32_t c) {
  const std::string_view text = transliteration(c);
  return text.empty() ? std::string_view("?") : text;
}

std::string latin1Output(std::u32string_view text) {
  char32_t beyond = 0;
  for (const char32_t c : text) beyond |= c & ~char32_t{0xFF};
  // The size of the bytes, computed first so that the string is made once,
  // with room for the line feed that the program adds.
  std::size_t size = text.size();
  if (beyond != 0)
    for (const char32_t c : text)
      if (c > 0xFF) size += latin1Written(c).size() - 1;
  std::string out;
  out.reserve(size + 1);
  out.resize(size);
  if (beyond == 0) {
    // Most texts hold ISO 8859-1 characters alone.
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i]);
    return out;
  }
  std::size_t n = 0;
  for (const char32_t c : text) {
    if (c <= 0xFF) {
      out[n++] = static_cast<char>(c);
      continue;
    }
    for (const char b : latin1Written(c)) out[n++] = b;
  }
  return out;
}

}  // namespace morvane::pipeline
