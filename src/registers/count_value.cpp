#include "registers/count_value.hpp"

#include <algorithm>
#include <iterator>

#include "macros/control_sequence.hpp"
#include "registers/decimal_number.hpp"
#include "registers/expand_in_input.hpp"
#include "registers/peeked_name.hpp"
#include "registers/register_reference.hpp"
#include "registers/value_text.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::registers {
namespace {

/// Whether the control sequence at `in` (a backslash is next) surely starts
/// no count value in `state`: its name is neither the "\csname" form nor
/// "count" or "language" (a reference), and its meaning is neither a macro
/// (whose expansion would be read) nor a register of kind "count". Every
/// form then fails at it, after reading it as a name, without expanding
/// anything. A name that cannot be peeked is left to the readers.
bool controlSequenceStartsNoCount(const Input& in, const TexState& state) {
  char32_t name[kLongestPeekedName + 1];
  const TextView full = peekedControlSequence(in, name);
  if (full.empty() || full.starts_with(U"\\csname")) return false;
  const TextView bare = full.substr(1);
  if (std::find(std::begin(scan::kCountAndLanguage), std::end(scan::kCountAndLanguage), bare) !=
      std::end(scan::kCountAndLanguage))
    return false;
  const Tex* meaning = state.macroState.find(full);
  if (meaning == nullptr) return true;
  if (macros::isMacroMeaning(meaning)) return false;
  return meaning->kind != TexKind::Registry || meaning->as<TexRegistry>().registerKind != scan::kCount.view();
}

/// A backslash and a register reference, as one tentative form.
Reply<Text> referenceForm(const Cursor& at, Env& env) {
  auto backslash = scan::backslashChar(at, env);
  if (!backslash.ok) return failAs<Text>(backslash);
  return tentative(then(backslash, registerReference(backslash.next, env), env));
}

/// Blanks (dropped) and a decimal number, as one tentative form.
Reply<Text> numberForm(const Cursor& at, Env& env) {
  auto blanks = scan::parseBlanks(at, env);
  return tentative(then(blanks, decimalNumber(blanks.next, env), env));
}

/// Blanks and the name of a register of kind "count", the blanks kept.
Reply<Text> countRegisterName(const Cursor& at, Env& env, ValueMode mode) {
  auto blanks = scan::parseBlanks(at, env);
  auto item = then(blanks, tentative(macros::controlSequenceItem(blanks.next, env, controlSequenceMode(mode))), env);
  if (!item.ok) return failAs<Text>(item);
  const auto& cs = item.value->as<TexCommand>();
  const Tex* meaning = env.meaningOf(item.next.state, item.value);
  if (!meaning || meaning->kind != TexKind::Registry ||
      meaning->as<TexRegistry>().registerKind != scan::kCount.view()) {
    return then(item, scan::emptyFailure<Text>(item.next, env), env);
  }
  return succeed(item.next, joinTexts(env.arena, {blanks.value, cs.blankBefore, cs.commandName}), true, item.error);
}

}  // namespace

Reply<Text> optionalSign(const Cursor& at, Env& env) {
  auto minus = keyword(at, env, scan::kMinusSign.view());
  if (minus.ok) return succeed(minus.next, scan::kMinusSign.text(), true, minus.error);
  auto plus = orElse(minus, env, [&] { return keyword(at, env, scan::kPlusSign.view()); });
  if (plus.ok) return succeed(plus.next, scan::kPlusSign.text(), true, plus.error);
  return orElse(failAs<Text>(plus), env, [&] { return scan::returnEmpty(at, env); });
}

Reply<Text> parseCountValue(const Cursor& at, Env& env, ValueMode mode) {
  auto blanks = scan::parseBlanks(at, env);
  // Without errors to show: a count value begins with a sign, a number
  // character or a control sequence (which may expand to one); after any other
  // character every form fails without reading it.
  if (!env.errors.on() && !blanks.next.input.atEnd()) {
    const char32_t c = blanks.next.input.peek();
    if (c != U'\\' && c != U'+' && c != U'-' && !isNumberChar(c) && !scan::startsBlank(c))
      return fail<Text>(ParseError{}, blanks.consumed);
    // The last form reads the name before it fails.
    if (c == U'\\' && controlSequenceStartsNoCount(blanks.next.input, blanks.next.state))
      return fail<Text>(ParseError{}, true);
  }
  auto expanded = then(blanks, expandMacroInInput(blanks.next, env), env);
  auto sign = then(expanded, optionalSign(expanded.next, env), env);
  auto blanksAfterSign = then(sign, scan::parseBlanks(sign.next, env), env);
  auto ready = then(blanksAfterSign, expandMacroInInput(blanksAfterSign.next, env), env);
  const Cursor& here = ready.next;
  auto operand = referenceForm(here, env);
  operand = orElse(operand, env, [&] { return numberForm(here, env); });
  operand = orElse(operand, env, [&] { return countRegisterName(here, env, mode); });
  return then(ready, operand, env);
}

}  // namespace morvane::registers
