// Runs one definition command of the keyword chain on a text that starts with
// the command, as the command dispatch would: the control sequence is read,
// its context made, and the level run on the input after the name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "definitions/command_context.hpp"
#include "harness.hpp"
#include "macros/control_sequence.hpp"
#include "model/show_tex.hpp"
#include "parse_case.hpp"

namespace morvane::test {

using Level = Reply<const Tex*> (*)(const Cursor&, Env&, const definitions::CommandContext&);

struct LevelOutcome {
  bool ok = false;
  bool consumed = false;
  std::string value;        // the element yielded, printed
  std::string rest;         // after a success
  std::string meaning;      // the macro table's entry under the key, printed without positions, or "none"
  std::string environment;  // the environment table's entry under the key, likewise
  bool stateUnchanged = false;
  std::string fatal;  // the message of a fatal stop
};

/// `setup` prepares the state the command is read in (nullptr: the initial state).
inline LevelOutcome runLevel(Level level, std::string_view input, std::string_view key,
                             bool errorsOn = errorsOnByDefault(), TexState (*setup)(Env&) = nullptr,
                             Mode mode = Mode::Tex) {
  Harness h(input, errorsOn);
  Cursor at = h.start();
  if (setup) at.state = setup(h.env);
  LevelOutcome out;
  auto command = macros::defControlSequenceItem(at, h.env);
  if (!command.ok) return out;
  const auto context = definitions::commandContext(*command.value, at.point(), mode);
  Reply<const Tex*> r;
  try {
    r = level(command.next, h.env, context);
  } catch (const Fatal& stop) {
    out.fatal = stop.what();
    return out;
  }
  out.ok = r.ok;
  out.consumed = r.consumed;
  if (!r.ok) return out;
  out.rest = Harness::rest(r.next);
  const std::u32string name = chars(key);
  auto shown = [](const Tex* node) {
    if (!node) return std::string("none");
    std::string s;
    showTexNode(0, *node, s);
    return withoutPositions(s);
  };
  out.value = shown(r.value);
  out.meaning = shown(r.next.state.macroState.find(name));
  out.environment = shown(r.next.state.environmentState.find(name));
  out.stateUnchanged = r.next.state.sameAs(command.next.state);
  return out;
}

/// runLevel in both error modes; the outcomes must agree.
inline LevelOutcome runLevelBoth(Level level, std::string_view input, std::string_view key,
                                 TexState (*setup)(Env&) = nullptr, Mode mode = Mode::Tex) {
  LevelOutcome exact = runLevel(level, input, key, true, setup, mode);
  LevelOutcome fast = runLevel(level, input, key, false, setup, mode);
  EXPECT_EQ(exact.ok, fast.ok) << input;
  EXPECT_EQ(exact.consumed, fast.consumed) << input;
  EXPECT_EQ(exact.value, fast.value) << input;
  EXPECT_EQ(exact.rest, fast.rest) << input;
  EXPECT_EQ(exact.meaning, fast.meaning) << input;
  EXPECT_EQ(exact.environment, fast.environment) << input;
  EXPECT_EQ(exact.fatal, fast.fatal) << input;
  return exact;
}

}  // namespace morvane::test
