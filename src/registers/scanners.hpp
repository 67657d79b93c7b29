// The small readers of the register and definition commands: one character of
// a register, box or environment name, the close of an empty optional default,
// one default-argument item, a register number read and dropped, and the
// constant nodes that several command readers yield.
#pragma once

#include "combinators/primitives.hpp"
#include "model/tex.hpp"

namespace morvane::registers {

/// One name character of a register name: a letter, else "*", else "@".
Reply<char32_t> registerNameChar(const Cursor& at, Env& env);
/// One name character of a box register name; the same order as registerNameChar.
Reply<char32_t> boxRegisterNameChar(const Cursor& at, Env& env);
/// One name character of an environment name: "*", else "@", else a letter.
Reply<char32_t> environmentNameChar(const Cursor& at, Env& env);

/// "]" closing an empty optional default: the default present and empty.
Reply<OptionalText> emptyDefaultClose(const Cursor& at, Env& env);

/// One argument item in mode "def" (macros::defArgumentItem), tentatively: a
/// failure gives back the input and state from before it.
Reply<const Tex*> defaultArgumentItem(const Cursor& at, Env& env);

/// One or more digits, dropped; yields emptyNode. Fails without consuming, expecting "digit".
Reply<const Tex*> registerDigits(const Cursor& at, Env& env);
/// Reads nothing and yields emptyNode.
Reply<const Tex*> returnEmptyNode(const Cursor& at, Env& env);
/// The shared TexEmpty holding two line feeds (what a vertical skip leaves).
const Tex* blankLineEmpty();

}  // namespace morvane::registers
