#include "render/name_facts.hpp"

#include <atomic>
#include <cassert>
#include <memory>
#include <utility>

#include "model/name_index.hpp"
#include "render/command_names.hpp"
#include "render/vocabulary.hpp"

namespace morvane::render {

NameFacts lookUpNameFacts(TextView name) {
  NameFacts facts;
  facts.runOne = findRunOneCommand(name);
  facts.runTwo = findRunTwoCommand(name);
  const TextView bare = name.empty() ? name : name.substr(1);
  facts.fontSwitch = isFontSwitchName(bare);
  if (const auto text = textSymbolText(bare)) {
    facts.textSymbol = true;
    facts.symbolText = *text;
  }
  facts.mathSymbol = isMathSymbolCommand(name);
  return facts;
}

namespace {

constexpr NameFacts kUnlisted{};

// The facts of every listed name, each worked out the first time it is asked
// for and then kept: a place per entry of the tables, the record of a name
// kept at the place of the first table (in the order asked below) that lists
// it. The tables' own indexes find the place, so no index of all the names is
// built: a run asks for few of them. Of threads that work out a record at
// once, the first to store its record wins and the others take it instead of
// theirs (which are equal to it): a record once found never moves.
class ListedFacts {
 public:
  ListedFacts()
      : runOne_(runOneIndex()),
        runTwo_(runTwoIndex()),
        math_(mathSymbolIndex()),
        font_(fontSwitchIndex()),
        symbols_(textSymbolIndex()),
        twoFrom_(runOne_.size()),
        mathFrom_(twoFrom_ + runTwo_.size()),
        fontFrom_(mathFrom_ + math_.size()),
        symbolFrom_(fontFrom_ + font_.size()),
        count_(symbolFrom_ + symbols_.size()),
        records_(std::make_unique<std::atomic<const NameFacts*>[]>(count_)) {}
  ListedFacts(const ListedFacts&) = delete;
  ListedFacts& operator=(const ListedFacts&) = delete;
  ~ListedFacts() {
    for (Kept* kept = kept_.load(std::memory_order_relaxed); kept != nullptr;) delete std::exchange(kept, kept->next);
  }

  /// The facts of `full` (a backslash and a name, whose hashName is `hash`):
  /// lookUpNameFacts(full), kept.
  const NameFacts& of(TextView full, std::uint64_t hash) const {
    constexpr std::uint32_t kNone = NameIndex<TextView>::kNone;
    NameFacts facts;
    std::size_t place = count_;
    const auto note = [&](std::uint32_t i, std::size_t from) {
      if (i != kNone && place == count_) place = from + i;
      return i != kNone;
    };
    if (const std::uint32_t i = runOne_.findIndex(full, hash); note(i, 0)) facts.runOne = &runOne_[i];
    if (const std::uint32_t i = runTwo_.findIndex(full, hash); note(i, twoFrom_)) facts.runTwo = &runTwo_[i];
    facts.mathSymbol = note(math_.findIndex(full, hash), mathFrom_);
    const TextView bare = full.substr(1);
    const std::uint64_t bareHash = hashName(bare);
    facts.fontSwitch = note(font_.findIndex(bare, bareHash), fontFrom_);
    if (const std::uint32_t i = symbols_.findIndex(bare, bareHash); note(i, symbolFrom_)) {
      facts.textSymbol = true;
      facts.symbolText = symbols_[i].text;
    }
    if (place == count_) return kUnlisted;
    if (const NameFacts* record = records_[place].load(std::memory_order_acquire)) return *record;
    return keep(place, facts);
  }

 private:
  // A record kept, in the chain of all of them: the few a run makes are let go
  // without a walk over every place.
  struct Kept {
    NameFacts facts;
    Kept* next = nullptr;
  };

  [[gnu::noinline]] const NameFacts& keep(std::size_t place, const NameFacts& facts) const {
    auto made = std::make_unique<Kept>(Kept{facts});
    const NameFacts* stored = nullptr;
    if (!records_[place].compare_exchange_strong(stored, &made->facts, std::memory_order_acq_rel,
                                                 std::memory_order_acquire))
      return *stored;
    Kept* kept = made.release();
    kept->next = kept_.load(std::memory_order_relaxed);
    while (!kept_.compare_exchange_weak(kept->next, kept, std::memory_order_release, std::memory_order_relaxed)) {
    }
    return kept->facts;
  }

  const NameIndex<NamedCommand>& runOne_;
  const NameIndex<NamedCommand>& runTwo_;
  const NameIndex<TextView>& math_;
  const NameIndex<TextView>& font_;
  const NameIndex<TextSymbol>& symbols_;
  std::size_t twoFrom_, mathFrom_, fontFrom_, symbolFrom_, count_;  // where each table's places begin
  std::unique_ptr<std::atomic<const NameFacts*>[]> records_;        // by place; nullptr until worked out
  mutable std::atomic<Kept*> kept_ = nullptr;                       // the last record kept
};

const ListedFacts& listedFacts() {
  static const ListedFacts facts;
  return facts;
}

}  // namespace

const NameFacts& nameFacts(TextView bare) {
  const BackslashedName full(bare);
  return listedFacts().of(full.view(), hashName(full.view()));
}

const NameFacts& fullNameFacts(TextView full, std::uint64_t hash) {
  assert(!full.empty() && full[0] == U'\\');
  return listedFacts().of(full, hash);
}

void keepNameFacts(const CommandName& name) {
  assert(!name.text.empty() && name.text[0] == U'\\');
  name.renderFacts = &listedFacts().of(name.text.view(), name.hash);
}

}  // namespace morvane::render
