/*
 * Recognises the closing and opening marks around macro arguments and reports failures of \def
 * arguments. The marks share blanksThen, and what differs is how much input stays consumed:
 * tentative readers give the blanks back on failure, and look-aheads give them back on success
 * too. A caller that has seen the group's end through argumentGroupEndAhead must still read it
 * with argumentGroupEnd.
 */
#include "macros/argument_ends.hpp"

#include <string>

#include "model/fatal_messages.hpp"
#include "model/show_tex.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"

namespace morvane::macros {
namespace {

Reply<char32_t> blanksThen(const Cursor& at, Env& env, char32_t c) {
  auto blanks = scan::parseBlanks(at, env);
  return then(blanks, charReader(blanks.next, env, c), env);
}

}  // namespace

Reply<char32_t> optionalArgumentEnd(const Cursor& at, Env& env) { return tentative(blanksThen(at, env, U']')); }

Reply<char32_t> bracedBodyStart(const Cursor& at, Env& env) { return tentative(blanksThen(at, env, U'{')); }

Reply<char32_t> argumentGroupEnd(const Cursor& at, Env& env) { return blanksThen(at, env, U'}'); }

Reply<char32_t> argumentGroupEndAhead(const Cursor& at, Env& env) {
  // Asked before every item of a group: without errors to show, a character
  // that starts neither a blank nor the end decides it.
  if (!env.errors.on()) {
    if (scan::markerSurelyAbsent(at.input, U'}')) return fail<char32_t>(ParseError{}, false);
    // Most groups end with the brace right after their last item: no blanks to read.
    if (at.input.peek() == U'}') return succeed(at, U'}', false, ParseError{});
    // For "  }" the blanks are passed over on a copy and the success is placed at `at`, so blanks
    // and brace both stay unread, as in the look-ahead below.
    const auto blanks = scan::parseBlanks(at, env);
    Input in = blanks.next.input;
    if (in.atEnd() || in.peek() != U'}') return fail<char32_t>(ParseError{}, false);
    in.advance();  // read as the brace reader reads it
    return succeed(at, U'}', false, ParseError{});
  }
  return tentative(lookAhead(at, env, argumentGroupEnd(at, env)));
}

Reply<TextView> blanksBeforeBrace(const Cursor& at, Env& env) {
  auto first = scan::blankItem(at, env);
  if (!first.ok) return failAs<TextView>(first);
  auto rest = manyFold(
      first.next, env, [&](const Cursor& c) { return scan::blankItem(c, env); }, [](const Text&) {});
  auto blanks = then(first, rest, env);
  auto brace = lookAhead(blanks.next, env, keyword(blanks.next, env, U"{"));
  // Only the brace is given back; the blanks stay consumed, even when no "{" follows them.
  return then(blanks, brace, env);
}

Reply<ArgumentLists> defArgumentsScanFailure(const Cursor& at, Env& env) {
  auto ahead = lookAhead(at, env, bracedBodyStart(at, env));
  // This holds no lists at all, unlike emptyArgumentLists(0), which holds one empty list.
  if (ahead.ok) return succeed(at, ArgumentLists{}, false, ahead.error);
  return labelled(failAs<ArgumentLists>(ahead), env, defArgumentsErrorMessage());
}

// The bound is applied before the cast, so a negative n cannot turn into a huge size: -3 and 0
// give one list, 3 gives three.
ArgumentLists emptyArgumentLists(std::int64_t n) { return ArgumentLists(n <= 1 ? 1 : static_cast<std::size_t>(n)); }

std::string_view defArgumentsErrorMessage() {
  // Static, because the returned view must outlive the call.
  static const std::string text = std::string(messages::kDefArguments) + "\n";
  return text;
}

void defArgumentsFailure(const Tex* node, std::span<const Tex* const> rest) {
  std::vector<const Tex*> nodes{node};
  nodes.insert(nodes.end(), rest.begin(), rest.end());
  std::string message = std::string(messages::kDefArguments) + "\n";
  showTexList(nodes, message);
  throw Fatal(message);
}

}  // namespace morvane::macros
