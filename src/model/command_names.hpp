// CommandNames: every command name read from the input, kept once per
// conversion. A control sequence read from the document becomes a command
// node whose name is this record's text: the name is not copied again for
// each command, and its hash, made once when it is read, goes with it to the
// lookups of the dispatch, which can also keep what it works out about the
// name here, as the renderer does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/arena.hpp"
#include "model/persistent_map.hpp"
#include "model/text.hpp"

namespace morvane {

namespace dispatch {
struct CommandFacts;
}
namespace render {
struct NameFacts;
}

/// One command name: its text (with the backslash) and the hashName of it.
struct CommandName {
  Text text;
  std::uint64_t hash;
  /// What the dispatch's tables say about the name, and what the renderer's
  /// say, each set the first time it asks; nullptr until then. The facts
  /// they point at are constant and shared by every conversion.
  mutable const dispatch::CommandFacts* dispatchFacts = nullptr;
  mutable const render::NameFacts* renderFacts = nullptr;
  /// Whether a formula's command so named is, without a meaning, given as
  /// read (dispatch::givenAsReadInFormulas), kept the
  /// first time the dispatch is asked: kNotAsked until then. The formulas of
  /// a document ask it of most of their commands.
  mutable std::uint8_t plainInFormulas = kNotAsked;
  static constexpr std::uint8_t kNotAsked = 2;

  /// macros.find of the name, remembered for the last version of a table
  /// asked: a version's number is never given to another, even where one
  /// is made in the memory of a table given back.
  const Tex* meaningIn(const PersistentMap& macros) const {
    if (macros.version() != meaningTable_) {
      meaning_ = macros.find(text.view(), hash);
      meaningTable_ = macros.version();
    }
    return meaning_;
  }
  /// meaningIn with the lookup of a table not remembered out of line, for a
  /// caller that does little else: the remembered answer then costs it no
  /// registers saved.
  const Tex* meaningWithLookupOutOfLine(const PersistentMap& macros) const {
    if (macros.version() != meaningTable_) [[unlikely]]
      return lookUpMeaning(macros);
    return meaning_;
  }
  [[gnu::noinline]] const Tex* lookUpMeaning(const PersistentMap& macros) const;

  // Only the conversion that owns the record reads or writes these.
  mutable std::uint64_t meaningTable_ = kNoTable;
  mutable const Tex* meaning_ = nullptr;
  // No version has this number: nothing remembered yet.
  static constexpr std::uint64_t kNoTable = ~std::uint64_t{0};
};

class CommandNames {
 public:
  /// The record of `full` (whose hashName is `hash`), made the first time;
  /// nullptr once the table holds as many names or characters as it takes
  /// (kMaxNames, kMaxCharacters), or for a name longer than kMaxLength: a
  /// command without a record keeps a copy of its name. The records live as
  /// long as the table, which the conversion owns: its nodes may refer to them.
  const CommandName* find(TextView full, std::uint64_t hash);

  /// A table that keeps its first slots and records in memory taken from
  /// `conversion` now, which must outlive the table and never be released
  /// to a mark taken before now: a conversion of a paragraph then costs no
  /// allocation of its own for them.
  explicit CommandNames(Arena& conversion);
  /// A table that keeps everything in memory of its own.
  CommandNames();
  CommandNames(const CommandNames&) = delete;
  CommandNames& operator=(const CommandNames&) = delete;

  static constexpr std::size_t kMaxNames = std::size_t{1} << 16;
  static constexpr std::size_t kMaxLength = 256;
  static constexpr std::size_t kMaxCharacters = std::size_t{1} << 20;

 private:
  struct Slot {
    std::uint64_t hash = 0;
    const CommandName* name = nullptr;
  };
  const CommandName* add(std::size_t slot, TextView full, std::uint64_t hash);
  void grow();

  // Most documents name a few dozen commands, a book a few hundred.
  static constexpr std::size_t kFirstSlots = 64;
  static constexpr std::size_t kFirstStorage = 6 * 1024;

  /// Slots of the table's size that hold no name yet.
  Slot* emptySlots();

  // The slots, the records and their texts, given back with the table.
  Arena storage_;
  std::size_t mask_ = kFirstSlots - 1;
  Slot* slots_;  // mask_ + 1 of them
  std::size_t count_ = 0;
  std::size_t characters_ = 0;  // in the names kept
};

}  // namespace morvane
