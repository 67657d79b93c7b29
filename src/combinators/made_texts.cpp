/*
 * Keeps made texts by their parts, with `log_` holding the order in which truncate forgets them,
 * newest first.
 */
#include "combinators/made_texts.hpp"

#include <functional>

#include "combinators/hash_mix.hpp"

namespace morvane {

std::size_t MadeTexts::PartsHash::operator()(const Parts& p) const {
  // FNV-1a over the characters written, then the part and the context.
  std::uint64_t h = 1469598103934665603ull;
  for (char32_t c : p.before) h = (h ^ c) * 1099511628211ull;
  // Marks where `before` ends, so that "ab" with "c" and "a" with "bc" feed the hash differently.
  h = (h ^ 0x10FFFFu) * 1099511628211ull;
  for (char32_t c : p.after) h = (h ^ c) * 1099511628211ull;
  h ^= p.note * 0x9E3779B97F4A7C15ull;
  h ^= p.inner * 0xD6E8FEB86659FD93ull;
  h ^= p.innerSize * 0xC2B2AE3D27D4EB4Full;
  h ^= p.context * 0x165667B19E3779F9ull;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

void MadeTexts::add(const Parts& parts, const void* made) {
  if (find(parts) != nullptr) return;
  const Kept kept{parts, PartsHash{}(parts), elements_.innermost()};
  made_.emplace(kept, made);
  log_.push_back(Listed{kept, countRecord(count_)});
}

void MadeTexts::truncate(std::size_t size) {
  while (log_.size() > size) {
    // Erasing by the kept key uses its stored hash and compares addresses, so characters already
    // given back are not read.
    made_.erase(log_.back().kept);
    log_.pop_back();
  }
}

}  // namespace morvane
