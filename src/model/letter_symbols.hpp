// Letter symbols: the text symbols and two-character commands whose text is
// letters ("\ss", "\ae", "\o", "\i", ...). A word may go on after one, so the
// text passes, the cutting of conditionals' branches and the renderer all ask
// for them; the renderer's table of text symbols holds their texts.
#pragma once

#include "model/text.hpp"

namespace morvane {

/// The letter-symbol names, without their backslash: one or two ASCII characters each.
inline constexpr TextView kLetterSymbolNames[] = {U"ss", U"SS", U"ae", U"AE", U"oe", U"OE", U"o",  U"O",
                                                  U"aa", U"AA", U"l",  U"L",  U"i",  U"j",  U"th", U"TH",
                                                  U"dh", U"DH", U"ng", U"NG", U"dj", U"DJ"};

/// Whether `name` (without its backslash) is a letter-symbol name.
bool isLetterSymbolName(TextView name);

}  // namespace morvane
