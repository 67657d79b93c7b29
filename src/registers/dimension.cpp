#include "registers/dimension.hpp"

#include "macros/control_sequence.hpp"
#include "model/chars.hpp"
#include "registers/count_value.hpp"
#include "registers/decimal_number.hpp"
#include "registers/expand_in_input.hpp"
#include "registers/unit_readers.hpp"
#include "registers/value_text.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/text_joiner.hpp"

namespace morvane::registers {
namespace {

/// Succeeds at `at` without consuming: no unit.
Reply<TextView> noUnit(const Cursor& at, Env& env) { return succeed(at, TextView(), false, env.noError(at)); }

/// Blanks, expansion and a control sequence whose meaning is a register of any
/// kind; yields the blanks, the command's blank text and its name.
Reply<Text> namedRegisterUnit(const Cursor& at, Env& env, ValueMode mode) {
  auto blanks = scan::parseBlanks(at, env);
  auto expanded = then(blanks, expandMacroInInput(blanks.next, env), env);
  auto item = then(expanded, valueControlSequence(expanded.next, env, mode), env);
  if (!item.ok) return failAs<Text>(item);
  const auto& cs = item.value->as<TexCommand>();
  const Tex* meaning = env.meaningOf(item.next.state, item.value);
  if (!meaning || meaning->kind != TexKind::Registry) return then(item, scan::emptyFailure<Text>(item.next, env), env);
  return succeed(item.next, joinTexts(env.arena, {blanks.value, cs.blankBefore, cs.commandName}), true, item.error);
}

/// Blanks (dropped) and a numbered register.
Reply<Text> numberedRegisterUnit(const Cursor& at, Env& env) {
  auto blanks = scan::parseBlanks(at, env);
  return then(blanks, registerUnit(blanks.next, env), env);
}

/// Whether the register form (a factor, then a register's name) surely fails
/// at `at`, the place after the blanks, without expanding anything: where no
/// sign, blank or backslash is next, the factor can only be a number, and the
/// register's name needs a backslash after it and its blanks. Mostly a
/// number is followed by its unit.
bool registerFormFails(const Cursor& at, Env& env) {
  Cursor after = at;
  Input& in = after.input;
  if (in.atEnd()) return false;
  const char32_t c = in.peek();
  if (c == U'\\' || c == U'+' || c == U'-' || scan::startsBlank(c)) return false;
  if (!isNumberChar(c)) return true;
  in.advance();
  // A lone "." or "," is no factor: the name would have to start right there.
  if (!isDigit(c) && (in.atEnd() || !isNumberChar(in.peek()))) return true;
  while (!in.atEnd() && isNumberChar(in.peek())) in.advance();
  const Input name = scan::parseBlanks(after, env).next.input;
  return name.atEnd() || name.peek() != U'\\';
}

/// Whether the unit read from `unitStart` to `afterUnit` ends its word: no
/// letter of its text follows it, or the next glue part of the value begins
/// right there. A letter after the end of the text that holds the unit (a
/// macro's expansion) is not of its word.
bool unitEndsWord(const Cursor& unitStart, const Cursor& afterUnit, Env& env, const WordEnds& words) {
  const Input& in = afterUnit.input;
  if (in.atEnd() || !isLatin1Letter(in.peek()) || in.segment() != unitStart.input.segment()) return true;
  return words.partsAfter > 0 && gluePartAtWordEnd(afterUnit, env, words.mode, words.partsAfter - 1);
}

}  // namespace

Reply<Text> registerFactor(const Cursor& at, Env& env, ValueMode mode) {
  if (mode == ValueMode::Nostrech) return scan::returnEmpty(at, env);
  return orElse(tentative(parseCountValue(at, env, mode)), env, [&] { return scan::returnEmpty(at, env); });
}

Reply<const Tex*> valueControlSequence(const Cursor& at, Env& env, ValueMode mode) {
  return macros::controlSequenceItem(at, env, controlSequenceMode(mode));
}

Reply<Text> registerDimension(const Cursor& at, Env& env, ValueMode mode, Text lead, Text sign, Text afterSign) {
  auto factor = registerFactor(at, env, mode);
  const Cursor& unitStart = factor.next;
  auto named = tentative(namedRegisterUnit(unitStart, env, mode));
  if (named.ok) {
    named.value = joinTexts(env.arena, {lead, sign, afterSign, factor.value, named.value});
    return then(factor, named, env);
  }
  // A numbered register's text stands alone: sign, blanks and factor are dropped.
  return then(factor, orElse(named, env, [&] { return tentative(numberedRegisterUnit(unitStart, env)); }), env);
}

Reply<Text> numericDimension(const Cursor& at, Env& env, Text lead, Text sign, const WordEnds* words) {
  auto blanks = scan::parseBlanks(at, env);
  auto expanded = then(blanks, expandMacroInInput(blanks.next, env), env);
  auto number = then(expanded, decimalNumber(expanded.next, env), env);
  if (!number.ok) return number;
  auto after = then(number, scan::parseBlanks(number.next, env), env);
  auto trueWord = then(after, optionalKeyword(after.next, env, scan::kTrue.text()), env);
  if (!trueWord.ok) return failAs<Text>(trueWord);
  auto unit =
      then(trueWord, orElse(unitKeyword(trueWord.next, env), env, [&] { return noUnit(trueWord.next, env); }), env);

  bool bare = trueWord.value.empty() && unit.value.empty();
  if (words != nullptr) {
    // A unit that would cut the word after it is no unit, and "true" goes with its unit.
    bare = unit.value.empty() || !unitEndsWord(scan::parseBlanks(trueWord.next, env).next, unit.next, env, *words);
    if (bare && words->unitNeeded) return fail<Text>(unit.error, true);
  }
  if (bare) {
    // A bare number: the blanks after it are not part of the value, so that
    // they still separate the words around an in-text assignment.
    return succeed(number.next, joinTexts(env.arena, {lead, sign, blanks.value, number.value}), true, unit.error);
  }
  scan::TextJoiner text(env.arena);
  for (const Text& piece : {lead, sign, blanks.value, number.value, after.value, trueWord.value}) text.append(piece);
  text.append(unit.value);
  return succeed(unit.next, text.text(), true, unit.error);
}

Reply<Text> unsignedDimension(const Cursor& at, Env& env, ValueMode mode, Text lead, Text sign, const WordEnds* words) {
  auto blanks = scan::parseBlanks(at, env);
  if (!env.errors.on() && registerFormFails(blanks.next, env))
    return tentative(numericDimension(at, env, lead, sign, words));
  auto withRegister = tentative(then(blanks, registerDimension(blanks.next, env, mode, lead, sign, blanks.value), env));
  return orElse(withRegister, env, [&] { return tentative(numericDimension(at, env, lead, sign, words)); });
}

Reply<Text> signedDimension(const Cursor& at, Env& env, ValueMode mode, Text lead, const WordEnds* words) {
  auto sign = optionalSign(at, env);
  return then(sign, unsignedDimension(sign.next, env, mode, lead, sign.value, words), env);
}

}  // namespace morvane::registers
