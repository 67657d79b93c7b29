#include "conditionals/markers.hpp"

#include "scan/blanks.hpp"
#include "scan/keywords.hpp"
#include "scan/names.hpp"
#include "scan/single_chars.hpp"
#include "scan/text_readers.hpp"

namespace morvane::conditionals {
namespace {

/// Blanks, then `read`, whose value is yielded.
template <class F>
auto afterBlanks(const Cursor& at, Env& env, F&& read) {
  auto blanks = scan::parseBlanks(at, env);
  return then(blanks, read(blanks.next), env);
}

/// The keyword `word`, yielded as its text.
template <std::size_t N>
Reply<Text> keywordText(const Cursor& at, Env& env, const FixedText<N>& word) {
  auto k = keyword(at, env, word.view());
  if (!k.ok) return failAs<Text>(k);
  return succeed(k.next, word.text(), true, k.error);
}

}  // namespace

Reply<Unit> parseFiEnd(const Cursor& at, Env& env) {
  // Asked before every item of a body: without errors to show, a character
  // that starts neither a blank nor "\fi" decides it.
  if (!env.errors.on() && scan::markerSurelyAbsent(at.input, U'\\')) return fail<Unit>(ParseError{}, false);
  return tentative(afterBlanks(at, env, [&](const Cursor& c) { return scan::fiKeyword(c, env); }));
}

Reply<Text> parseFi(const Cursor& at, Env& env) {
  if (!env.errors.on() && scan::markerSurelyAbsent(at.input, U'\\')) return fail<Text>(ParseError{}, false);
  return tentative(afterBlanks(at, env, [&](const Cursor& c) { return keywordText(c, env, scan::kCsFi); }));
}

Reply<Text> parseElse(const Cursor& at, Env& env) {
  if (!env.errors.on() && scan::markerSurelyAbsent(at.input, U'\\')) return fail<Text>(ParseError{}, false);
  return tentative(afterBlanks(at, env, [&](const Cursor& c) { return keywordText(c, env, scan::elseKeywordText); }));
}

Reply<char32_t> charEquals(const Cursor& at, Env& env) {
  return tentative(afterBlanks(at, env, [&](const Cursor& c) { return scan::equalsChar(c, env); }));
}

}  // namespace morvane::conditionals
