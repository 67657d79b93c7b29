// What the renderer's tables say about one command name, found with one
// lookup: its entry in run 1 or run 2 of the named commands, whether it is a
// font switch or a math command, and its text-symbol text. Every command
// node that is rendered asks these in turn; one record per listed name,
// worked out when the program is built, answers them together.
#pragma once

#include <cstdint>

#include "model/command_names.hpp"
#include "model/text.hpp"
#include "render/command_names.hpp"

namespace morvane::render {

struct NameFacts {
  const NamedCommand* runOne = nullptr;  // the entry of run 1 named so
  const NamedCommand* runTwo = nullptr;  // the entry of run 2 named so
  bool fontSwitch = false;               // a font or size switch
  bool textSymbol = false;               // a text symbol, printed as `symbolText`
  bool mathSymbol = false;               // a math command
  TextView symbolText;
};

/// The facts of the command named `bare` with a backslash in front (`bare`
/// is the name without it), from its record. A name that no table lists has
/// the default facts.
const NameFacts& nameFacts(TextView bare);

/// nameFacts of the name `full` (a backslash and a name, whose hashName is
/// `hash`), the name not copied.
const NameFacts& fullNameFacts(TextView full, std::uint64_t hash);

/// Finds the facts of the name of `name` (whose text begins with a
/// backslash) and keeps them in the record: nameFacts(name) from then on.
void keepNameFacts(const CommandName& name);

/// nameFacts of the name of `name` without its backslash (its text begins
/// with one), found once and kept in the record: a command name that comes
/// again costs no lookup.
inline const NameFacts& nameFacts(const CommandName& name) {
  if (name.renderFacts == nullptr) [[unlikely]]
    keepNameFacts(name);
  return *name.renderFacts;
}

/// The facts of `name` as given (its first character is dropped for the
/// font-switch and text-symbol tables, whatever it is), from one lookup in
/// each table: for names without a backslash, and to build the records.
NameFacts lookUpNameFacts(TextView name);

}  // namespace morvane::render
