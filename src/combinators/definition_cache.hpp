// The definition cache: the states that definitions made, and one version of
// the tables for each content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/persistent_map.hpp"
#include "model/tex.hpp"
#include "model/tex_state.hpp"
#include "model/text.hpp"

namespace morvane {

/// The states that definitions made, by the state before and the name defined,
/// and one version of the tables for each content. A definition read again
/// from the same place (the text after an unclosed group or environment is
/// read once inside it and once more after it falls back) makes an equal
/// meaning; handing back the state it made the first time keeps the identity
/// of the tables. Tables of equal content made in other ways (the same
/// definitions in another order, a meaning defined away and back) are handed
/// back as the one version of that content: the identity of a version then
/// stands for its content, and failures remembered under it are found again
/// instead of the rest of the input being re-read.
class DefinitionCache {
 public:
  /// The state that defining `name` as `meaning` (equal but for positions) in
  /// `before` made, or nullptr; `nameHash` is hashName(name), worked out by
  /// the caller.
  const TexState* find(const TexState& before, TextView name, std::uint64_t nameHash, const Tex& meaning) const;
  /// Notes that defining `name` (`nameHash` = hashName(name)) as `meaning` in
  /// `before` made `after`.
  void record(const TexState& before, TextView name, std::uint64_t nameHash, const Tex* meaning, const TexState& after);
  /// How many definitions were recorded so far.
  std::size_t recorded() const { return recorded_; }
  /// The one version of `state`'s tables for their content: an earlier
  /// version of equal content, or `state`'s own, which becomes that version.
  TexState canonical(const TexState& state);

 private:
  struct Key {
    std::uint64_t macros;  // the tables' versions
    std::uint64_t environments;
    TextView name;  // arena text, alive for the conversion
    std::uint64_t nameHash;
    bool operator==(const Key&) const = default;
  };
  static std::uint64_t hashOf(const Key& k);
  // The values of one key (or content hash) are a chain through one vector,
  // in the order they came: a key costs one map entry and no list of its own.
  static constexpr std::uint32_t kEnd = ~std::uint32_t{0};
  struct Chain {
    std::uint32_t first;
    std::uint32_t last;
  };
  struct Made {
    Key key;  // the first of a chain holds the chain's key
    const Tex* meaning;
    TexState after;
    std::uint32_t next;  // the next of the same key, or kEnd
  };
  struct Version {
    PersistentMap table;
    std::uint32_t next;  // the next of the same content hash, or kEnd
  };
  // The table a canonicalTable call was last given, by version, and what it
  // handed back: most definitions leave one of the two tables as it was.
  struct LastCanonical {
    std::uint64_t given = 0;
    PersistentMap made;
    bool known = false;
  };
  /// The chains by the hash of their key, in one open-addressed table
  /// (linear probing, at most three quarters full): a lookup or an insertion
  /// mostly looks at one or two slots. A slot is the hash and the chain; the
  /// key, where it is more than its hash, lies with the chain's first value,
  /// which `same` is asked about. It only grows, and goes all at once with
  /// the cache.
  class ChainTable {
   public:
    /// The chain whose key hashes to `hash` and whose first value `same`
    /// holds for, or nullptr.
    template <class Same>
    const Chain* find(std::uint64_t hash, Same&& same) const {
      if (slots_.empty()) return nullptr;
      for (std::size_t i = first(hash);; i = (i + 1) & mask_) {
        const Slot& s = slots_[i];
        if (s.chain.first == kEnd) return nullptr;
        if (s.hash == hash && same(s.chain.first)) return &s.chain;
      }
    }
    /// find, an empty chain added where there is none: the caller appends
    /// to it at once (a slot whose chain is empty is a free one).
    template <class Same>
    Chain& at(std::uint64_t hash, Same&& same) {
      if (4 * (used_ + 1) > 3 * slots_.size()) grow();
      for (std::size_t i = first(hash);; i = (i + 1) & mask_) {
        Slot& s = slots_[i];
        if (s.chain.first == kEnd) {
          s.hash = hash;
          ++used_;
          return s.chain;
        }
        if (s.hash == hash && same(s.chain.first)) return s.chain;
      }
    }

   private:
    struct Slot {
      std::uint64_t hash = 0;
      Chain chain{kEnd, kEnd};
    };
    std::size_t first(std::uint64_t hash) const { return (hash * 0x9E3779B97F4A7C15ULL) >> shift_ & mask_; }
    void grow() {
      std::vector<Slot> old = std::move(slots_);
      const std::size_t size = old.empty() ? 64 : 2 * old.size();
      slots_.assign(size, Slot{});
      mask_ = size - 1;
      shift_ = 64 - static_cast<unsigned>(__builtin_ctzll(size));
      for (const Slot& s : old) {
        if (s.chain.first == kEnd) continue;
        std::size_t i = first(s.hash);
        while (slots_[i].chain.first != kEnd) i = (i + 1) & mask_;
        slots_[i] = s;
      }
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
  };
  template <class T>
  static void append(Chain& chain, std::vector<T>& values, const T& value);
  PersistentMap canonicalTable(const PersistentMap& table, LastCanonical& last);
  PersistentMap canonicalTable(const PersistentMap& table);
  ChainTable made_;
  std::vector<Made> mades_;
  // The versions by content hash, for canonical: a chain holds every
  // version of one content hash.
  ChainTable versions_;
  std::vector<Version> tables_;
  LastCanonical lastMacros_;
  LastCanonical lastEnvironments_;
  std::size_t recorded_ = 0;
};

}  // namespace morvane
