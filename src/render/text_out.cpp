#include "render/text_out.hpp"

#include <algorithm>

namespace morvane::render {

// The room doubles at least: a text of n characters is copied a few times n
// over, whatever its appends.
void TextOut::grow(std::size_t more) {
  const std::size_t capacity = std::max({2 * capacity_, size_ + more, std::size_t{16}});
  std::unique_ptr<char32_t[]> larger(new char32_t[capacity]);
  if (size_ != 0) std::memcpy(larger.get(), chars_.get(), size_ * sizeof(char32_t));
  chars_ = std::move(larger);
  capacity_ = capacity;
}

}  // namespace morvane::render
