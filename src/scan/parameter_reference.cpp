/*
 * Counts a run of '#' up to a digit and picks the node by that count: a single '#' makes a
 * numbered parameter, a longer run becomes literal text with one '#' removed.
 */
#include "scan/parameter_reference.hpp"

#include <string>

#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/single_chars.hpp"

namespace morvane::scan {

Reply<const Tex*> parameterOrControlSequence(const Cursor& at, Env& env) {
  const Point start = at.point();
  auto blanks = parseBlanks(at, env);
  auto firstHash = then(blanks, hashChar(blanks.next, env), env);
  if (!firstHash.ok) return failAs<const Tex*>(firstHash);
  std::size_t hashes = 1;
  auto run =
      then(firstHash,
           manyFold(
               firstHash.next, env, [&](const Cursor& c) { return hashChar(c, env); }, [&](char32_t) { ++hashes; }),
           env);
  auto digit = then(run, digitChar(run.next, env), env);
  // A run without a digit fails here, after its '#' characters have been consumed.
  if (!digit.ok) return failAs<const Tex*>(digit);

  const Point stop = digit.next.point();
  const Tex* node;
  if (hashes == 1) {
    node = makeNewCommandArg(env.arena, start, stop, digit.value - U'0', Text::single(U'#', env.arena), blanks.value);
  } else {
    // "##1" counts two and becomes the symbol "#1"; "###1" becomes "##1".
    std::u32string text(hashes - 1, U'#');
    text.push_back(digit.value);
    node = texSymbol(env.arena, start, stop, Text::copy(text, env.arena), blanks.value);
  }
  return succeed(digit.next, node, true, digit.error);
}

}  // namespace morvane::scan
