#include "model/command_names.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {
namespace {

/// Whether the `n` characters at `a` and at `b` are the same, for the short
/// names of commands: in blocks of four (else two) characters, the last block
/// overlapping the one before it, without a call of memcmp.
bool sameChars(const char32_t* a, const char32_t* b, std::size_t n) {
#if defined(__SSE2__)
  if (n >= 4) {
    const auto differ = [&](std::size_t i) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      return _mm_movemask_epi8(_mm_cmpeq_epi32(x, y)) != 0xFFFF;
    };
    for (std::size_t i = 0; i + 4 < n; i += 4)
      if (differ(i)) return false;
    return !differ(n - 4);
  }
#endif
  if (n >= 2) {
    const auto pair = [](const char32_t* p) {
      std::uint64_t w;
      std::memcpy(&w, p, sizeof w);
      return w;
    };
    for (std::size_t i = 0; i + 2 < n; i += 2)
      if (pair(a + i) != pair(b + i)) return false;
    return pair(a + n - 2) == pair(b + n - 2);
  }
  return n == 0 || *a == *b;
}

}  // namespace

const CommandName* CommandNames::find(TextView full, std::uint64_t hash) {
  for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
    const Slot& slot = slots_[s];
    if (slot.name == nullptr) return add(s, full, hash);
    if (slot.hash == hash && slot.name->text.size() == full.size() &&
        sameChars(slot.name->text.data(), full.data(), full.size()))
      return slot.name;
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
