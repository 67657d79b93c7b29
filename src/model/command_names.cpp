#include "model/command_names.hpp"

#include <memory>

namespace morvane {

CommandNames::CommandNames(Arena& conversion)
    : storage_(static_cast<std::byte*>(conversion.allocate(kFirstStorage, 16)), kFirstStorage, 2 * kFirstStorage),
      slots_(emptySlots()) {}

CommandNames::CommandNames() : storage_(nullptr, 0, kFirstStorage), slots_(emptySlots()) {}

CommandNames::Slot* CommandNames::emptySlots() {
  Slot* slots = storage_.array<Slot>(mask_ + 1);
  std::uninitialized_fill_n(slots, mask_ + 1, Slot{});
  return slots;
}

const Tex* CommandName::lookUpMeaning(const PersistentMap& macros) const {
  meaning_ = macros.find(text.view(), hash);
  meaningTable_ = macros.version();
  return meaning_;
}

const CommandName* CommandNames::find(TextView full, std::uint64_t hash) {
  for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
    const Slot& slot = slots_[s];
    if (slot.name == nullptr) return add(s, full, hash);
    if (slot.hash == hash && sameShortText(slot.name->text.view(), full)) return slot.name;
  }
}

// A name is added once and found many times: the adding stays out of the
// lookup, which its callers take inline.
[[gnu::noinline]] const CommandName* CommandNames::add(std::size_t slot, TextView full, std::uint64_t hash) {
  if (count_ >= kMaxNames || full.size() > kMaxLength || characters_ + full.size() > kMaxCharacters) return nullptr;
  characters_ += full.size();
  const CommandName* name = storage_.make<CommandName>(CommandName{Text::copy(full, storage_), hash});
  slots_[slot] = Slot{hash, name};
  // At most half of the slots in use, so that a probe ends soon.
  if (++count_ * 2 > mask_ + 1) grow();
  return name;
}

void CommandNames::grow() {
  // The old slots stay in the storage unused: all the slots a table ever
  // had take at most twice the last ones.
  const std::size_t oldSize = mask_ + 1;
  const Slot* const oldSlots = slots_;
  mask_ = 2 * oldSize - 1;
  slots_ = emptySlots();
  for (std::size_t i = 0; i < oldSize; ++i) {
    const Slot& slot = oldSlots[i];
    if (slot.name == nullptr) continue;
    std::size_t s = slot.hash & mask_;
    while (slots_[s].name != nullptr) s = (s + 1) & mask_;
    slots_[s] = slot;
  }
}

}  // namespace morvane
