#include "registers/expand_in_input.hpp"

#include <vector>

#include "macros/control_sequence.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"

namespace morvane::registers {
namespace {

/// One pass: a call at the front is expanded and the input rewritten (a
/// success after consuming), or nothing is done (a success without consuming).
Reply<Unit> expansionPass(const Cursor& at, Env& env, MacroExpander expand) {
  // The control sequence read here is the one a look-ahead would see; when it
  // names no user macro the pass reads nothing.
  auto command = tentative(macros::defControlSequenceItem(at, env));
  if (!command.ok) return orElse(failAs<Unit>(command), env, [&] { return scan::returnUnit(at, env); });
  const auto& cs = command.value->as<TexCommand>();
  const Tex* meaning = env.meaningOf(at.state, command.value);
  if (!macros::isMacroMeaning(meaning)) return scan::returnUnit(at, env);

  auto expansion = then(command, expand(command.next, env, Mode::Def, meaning), env);
  if (!expansion.ok) {
    // The call cannot be read here: the pass is abandoned as a whole.
    return orElse(tentative(failAs<Unit>(expansion)), env, [&] { return scan::returnUnit(at, env); });
  }
  std::vector<InputPiece> pieces;
  pieces.reserve(expansion.value.pieces.size() + 1);
  pieces.push_back(InputPiece{cs.blankBefore.view()});
  pieces.insert(pieces.end(), expansion.value.pieces.begin(), expansion.value.pieces.end());
  return succeed(env.rewrite(expansion.next, pieces), Unit{}, true, expansion.error);
}

}  // namespace

Reply<Unit> expandMacroInInputWith(const Cursor& at, Env& env, MacroExpander expand) {
  // Without errors to show, no control sequence (and so no call) can be read
  // where neither a backslash nor a blank comes next: the pass reads nothing.
  if (!env.errors.on() && (at.input.atEnd() || (at.input.peek() != U'\\' && !scan::startsBlank(at.input.peek()))))
    return succeed(at, Unit{}, false, ParseError{});
  // The passes are a loop: an expansion that begins with another call is
  // expanded in turn. Endless expansion is stopped by the rewrite bound.
  Reply<Unit> done = expansionPass(at, env, expand);
  bool rewrote = done.consumed;
  while (rewrote) {
    auto pass = expansionPass(done.next, env, expand);
    rewrote = pass.consumed;
    done = then(done, pass, env);
  }
  return done;
}

Reply<Unit> expandMacroInInput(const Cursor& at, Env& env) {
  return expandMacroInInputWith(at, env, macros::expandMacro);
}

}  // namespace morvane::registers
