#include "model/show_text.hpp"

namespace morvane {
namespace {

constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",   "b",   "t",   "n",
                                           "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                           "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Writes one character; returns what the next character must not be to avoid
// running into the escape: 'd' for a digit, 'H' for the letter H, 0 for nothing.
char showLiteralChar(char32_t c, std::string& out) {
  if (c > 127) {
    out += '\\';
    out += std::to_string(static_cast<unsigned long>(c));
    return 'd';
  }
  if (c == 127) {
    out += "\\DEL";
    return 0;
  }
  if (c == '\\') {
    out += "\\\\";
    return 0;
  }
  if (c >= 32) {
    out += static_cast<char>(c);
    return 0;
  }
  out += '\\';
  out += kControlNames[c];
  return c == 14 ? 'H' : 0;
}

}  // namespace

void showQuotedText(TextView text, std::string& out) {
  out += '"';
  char guard = 0;
  for (char32_t c : text) {
    if ((guard == 'd' && c >= '0' && c <= '9') || (guard == 'H' && c == 'H')) out += "\\&";
    if (c == '"') {
      out += "\\\"";
      guard = 0;
    } else {
      guard = showLiteralChar(c, out);
    }
  }
  out += '"';
}

std::string showQuotedText(TextView text) {
  std::string out;
  showQuotedText(text, out);
  return out;
}

std::string showCharLiteral(char32_t c) {
  std::string out = "'";
  if (c == '\'') {
    out += "\\'";
  } else {
    showLiteralChar(c, out);
  }
  out += '\'';
  return out;
}

}  // namespace morvane
