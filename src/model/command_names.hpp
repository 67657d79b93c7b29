// CommandNames: every command name read from the input, kept once per thread.
// A control sequence read from the document becomes a command node whose name
// is this record's text: the name is not copied again for each command, and
// its hash, made once when it is read, goes with it to the lookups of the
// dispatch, which can also keep what it works out about the name here, as
// the renderer does.
#pragma once

#include <cstdint>
#include <vector>

#include "model/arena.hpp"
#include "model/persistent_map.hpp"
#include "model/text.hpp"

namespace morvane {

namespace render {
struct NameFacts;
}

/// One command name: its text (with the backslash) and the hashName of it.
struct CommandName {
  Text text;
  std::uint64_t hash;
  /// What the dispatch's tables say about the name, packed by the dispatch
  /// the first time it asks; 0 until then.
  mutable std::uint64_t dispatchFacts = 0;
  /// What the renderer's tables say about the name, set by the renderer the
  /// first time it asks; nullptr until then. The facts it points at belong to
  /// this thread, as the record does, and live as long as the thread.
  mutable const render::NameFacts* renderFacts = nullptr;

  /// macros.find of the name, remembered for the last table asked until the
  /// memory of that table is given back (see Arena::generation): till then
  /// the table's identity names the same entries.
  const Tex* meaningIn(const PersistentMap& macros) const {
    const std::uint64_t now = Arena::generation();
    if (macros.identity() != meaningTable_ || now != meaningGeneration_) {
      meaning_ = macros.find(text.view(), hash);
      meaningTable_ = macros.identity();
      meaningGeneration_ = now;
      Arena::watch(meaningTable_);
    }
    return meaning_;
  }

  // Only the thread that owns the record reads or writes these.
  mutable const void* meaningTable_ = nullptr;
  mutable std::uint64_t meaningGeneration_ = 0;  // no generation is 0: nothing remembered yet
  mutable const Tex* meaning_ = nullptr;
};

class CommandNames {
 public:
  /// The record of `full` (whose hashName is `hash`), made the first time;
  /// nullptr once the table holds as many names or characters as it takes
  /// (kMaxNames, kMaxCharacters), or for a name longer than kMaxLength. The
  /// table outlives each conversion on the thread: these bounds keep what it
  /// holds small however many names the conversions make up.
  const CommandName* find(TextView full, std::uint64_t hash);

  /// The table of this thread. Its records live as long as the thread, so
  /// that nodes of a conversion may refer to them.
  static CommandNames& ofThisThread();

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

  Arena storage_;  // the records and their texts; never given back
  std::vector<Slot> slots_ = std::vector<Slot>(1024);
  std::size_t mask_ = 1023;
  std::size_t count_ = 0;
  std::size_t characters_ = 0;  // in the names kept
};

}  // namespace morvane
