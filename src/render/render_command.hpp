// The text of a command node: the prelude ("{" and names that begin with
// "\LET"), then the command-name dispatch.
#pragma once

#include <string>

#include "model/letter_symbols.hpp"
#include "model/tex.hpp"
#include "render/text_out.hpp"
#include "render/vocabulary.hpp"

namespace morvane::render {

/// Appends the text of `command`.
void renderCommand(const TexCommand& command, TextOut& out);

/// Whether the text of `command` is its cleaned blank alone, known from its
/// name without rendering it: a command without arguments that no named rule
/// or text symbol takes. False where that is not known this way.
bool printsItsBlankAlone(const TexCommand& command);

/// The accent that `command` puts on the node after it in its list: a
/// Latin-1 accent command without arguments ("\"u" is read as the accent,
/// then the letter). The character after the backslash names the accent; 0
/// for any other command.
inline char32_t accentOnTheNextNode(const TexCommand& command) {
  const TextView name = command.commandName.view();
  const bool accent = name.size() == 2 && name[0] == U'\\' && command.letPrefixes == 0 &&
                      command.commandArguments.empty() && kPrecomposingAccents.find(name[1]) != TextView::npos;
  return accent ? name[1] : 0;
}
/// Whether `command` is a letter symbol (`\ss`, `\o`, `\i`, ...) read from a
/// text that goes on after it: the blanks after it, when a letter follows
/// them, then do not end its word (writers of "Stra\ss e" rely on that).
inline bool continuesItsWord(const TexCommand& command) {
  const TextView name = command.commandName.view();
  return name.size() - 2 <= 1 && command.textGoesOnAfterName && command.letPrefixes == 0 &&
         command.commandArguments.empty() && name[0] == U'\\' && isLetterSymbolName(name.substr(1));
}
/// The text from `textStart` on, when it is one letter that ISO 8859-1 holds
/// with the accent named by `accent`, becomes that accented letter.
void putAccentOnLetter(char32_t accent, std::size_t textStart, TextOut& out);

}  // namespace morvane::render
