// Test harness: runs a reader on a text with a fresh conversion context.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "combinators/env.hpp"
#include "model/show_text.hpp"
#include "model/tex_state.hpp"

namespace morvane::test {

/// Names parameterised cases after their `name` field.
inline constexpr auto caseName = [](const auto& p) { return std::string(p.param.name); };

/// ISO 8859-1 bytes (as in a test literal) to characters.
inline std::u32string chars(std::string_view bytes) { return fromLatin1(bytes); }

/// The error mode of a test that asks for none. Every unit test runs twice:
/// with errors recorded, as the exact readers read, and with
/// MORVANE_TEST_ERRORS=off without them, as the program reads a document; a
/// case must hold both ways.
inline bool errorsOnByDefault() {
  static const bool on = [] {
    const char* mode = std::getenv("MORVANE_TEST_ERRORS");
    return mode == nullptr || std::string_view(mode) != "off";
  }();
  return on;
}
/// The error mode of a test that looks at the errors themselves.
inline constexpr bool kRecordErrors = true;

struct Harness {
  Arena arena;
  Env env{arena};
  std::u32string text;

  explicit Harness(std::string_view input, bool errorsOn = errorsOnByDefault()) : text(chars(input)) {
    env.errors.setOn(errorsOn);
  }
  Cursor start() { return Cursor{Input::document(text, arena), initialState()}; }

  /// The rest of the input after a cursor, as bytes.
  static std::string rest(const Cursor& c) {
    std::string out;
    Input in = c.input;
    while (!in.atEnd()) {
      out.push_back(static_cast<char>(in.peek()));
      in.advance();
    }
    return out;
  }
  /// The written form of an error (as after "No match: "), source name "t".
  std::string shown(const ParseError& e) { return formatParseError(e, env.errors, "t"); }
};

}  // namespace morvane::test
