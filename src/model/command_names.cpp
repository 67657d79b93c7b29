#include "model/command_names.hpp"

namespace morvane {

const CommandName* CommandNames::find(TextView full, std::uint64_t hash) {
  for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
    const Slot& slot = slots_[s];
    if (slot.name == nullptr) return add(s, full, hash);
    if (slot.hash == hash && sameShortText(slot.name->text.view(), full)) return slot.name;
  }
}

const CommandName* CommandNames::add(std::size_t slot, TextView full, std::uint64_t hash) {
  if (count_ >= kMaxNames || full.size() > kMaxLength || characters_ + full.size() > kMaxCharacters) return nullptr;
  characters_ += full.size();
  const CommandName* name = storage_.make<CommandName>(CommandName{Text::copy(full, storage_), hash});
  slots_[slot] = Slot{hash, name};
  // At most half of the slots in use, so that a probe ends soon.
  if (++count_ * 2 > slots_.size()) grow();
  return name;
}

void CommandNames::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.name == nullptr) continue;
    std::size_t s = slot.hash & mask_;
    while (slots_[s].name != nullptr) s = (s + 1) & mask_;
    slots_[s] = slot;
  }
}

CommandNames& CommandNames::ofThisThread() {
  thread_local CommandNames names;
  return names;
}

}  // namespace morvane
