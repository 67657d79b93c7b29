// The levels of the keyword chain, each named after the alternative it runs,
// in chain order. Code and tests name a level, never its place: a level put
// in between moves the places of the levels after it and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

namespace morvane::dispatch {

enum class Level : std::uint8_t {
  None,  // no level: a name that no keyword level lists
  StarredMacro,
  Catcode,
  Let,
  Newcommand,
  Renewcommand,
  Newenvironment,
  Def,
  Par,
  CountRegister,
  DimenRegister,
  IgnoredPrefix,
  Advance,
  Multiply,
  Definecolor,
  Color,
  Textcolor,
  Fcolorbox,
  Setlength,
  Newcount,
  Newdimen,
  Newskip,
  Newtoks,
  Urldef,
  LineBreak,
  Rule,
  Vrule,
  Ensuremath,
  Ifthenelse,
  Ifcase,
  Iffalse,
  Ifnextchar,
  Ifstar,
  Ifmmode,
  Ifnum,
  Ifx,
  Iftrue,
  Newbox,
  BoxRegister,
  Setbox,
  Font,
  Newarrow,
  Vskip,
  Hspace,
  Qbezier,
  Line,
  Circle,
  Makebox,
  Framebox,
  Raisebox,
  Resizebox,
  Scalebox,
  Pbox,
  Parbox,
  Kern,
  Label,
  Titleformat,
  TitleformatStar,
  Titlespacing,
  Input,
  Tikzstyle,
  TextSymbol,
  Char,
  ValueFallback,
  BoxCommand,
  PlainCommand,
  TableCommand,
};

/// The number of levels of the chain.
inline constexpr std::size_t kLevelCount = static_cast<std::size_t>(Level::TableCommand);

/// The place of `level` (not None) in the chain, from 0.
constexpr std::size_t placeOf(Level level) { return static_cast<std::size_t>(level) - 1; }
/// The level at place `place` of the chain.
constexpr Level levelAt(std::size_t place) { return static_cast<Level>(place + 1); }

}  // namespace morvane::dispatch
