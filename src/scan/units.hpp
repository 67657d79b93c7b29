// Dimension units: the unit keyword of a length or glue value.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::scan {

/// The fourteen unit keywords in the order they are tried: "filll" before
/// "fill" before "fil", so the longest one the input spells wins.
inline constexpr TextView unitKeywords[] = {U"pt", U"cm", U"mm", U"in",    U"pc",   U"ex",  U"bp",
                                            U"dd", U"cc", U"sp", U"filll", U"fill", U"fil", U"em"};

/// The first unit keyword the input spells, case-sensitively; nothing after it
/// is looked at ("ptx" gives "pt"). Consumes input only when it succeeds; its
/// failure expects all fourteen keywords.
Reply<TextView> parseUnit(const Cursor& at, Env& env);

}  // namespace morvane::scan
