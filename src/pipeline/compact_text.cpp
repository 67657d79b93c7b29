#include "pipeline/compact_text.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane::pipeline {

CompactText::CompactText(std::size_t characters)
    : bytes_(new unsigned char[std::max<std::size_t>(characters, 1)]),
      capacity_(std::max<std::size_t>(characters, 1)) {}

namespace {

/// Writes the low bytes of `text` to `out`; returns whether every character
/// is ISO 8859-1 (the bytes written are of no use otherwise).
bool narrowed(TextView text, unsigned char* out) {
  const char32_t* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  char32_t beyond = 0;
#if defined(__SSE2__)
  __m128i any = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const auto* in = reinterpret_cast<const __m128i*>(p + i);
    const __m128i w0 = _mm_loadu_si128(in), w1 = _mm_loadu_si128(in + 1);
    const __m128i w2 = _mm_loadu_si128(in + 2), w3 = _mm_loadu_si128(in + 3);
    any = _mm_or_si128(any, _mm_or_si128(_mm_or_si128(w0, w1), _mm_or_si128(w2, w3)));
    // Saturated where a character is wider: those bytes are not used then.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(w0, w1), _mm_packs_epi32(w2, w3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
  }
  const __m128i high = _mm_and_si128(any, _mm_set1_epi32(~0xFF));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(high, _mm_setzero_si128())) != 0xFFFF) return false;
#endif
  for (; i < n; ++i) {
    beyond |= p[i];
    out[i] = static_cast<unsigned char>(p[i]);
  }
  return beyond <= 0xFF;
}

}  // namespace

void CompactText::append(TextView text) {
  if (text.empty()) return;
  if (size_ + text.size() > capacity_) {
    const std::size_t capacity = std::max(2 * capacity_, size_ + text.size());
    std::unique_ptr<unsigned char[]> larger(new unsigned char[capacity]);
    if (size_ != 0) std::memcpy(larger.get(), bytes_.get(), size_);
    bytes_ = std::move(larger);
    capacity_ = capacity;
  }
  if (!narrowed(text, bytes_.get() + size_)) appendNoting(text);
  size_ += text.size();
}

// The bytes of `text`, with the characters beyond ISO 8859-1 noted apart.
void CompactText::appendNoting(TextView text) {
  unsigned char* out = bytes_.get() + size_;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    out[i] = c <= 0xFF ? static_cast<unsigned char>(c) : 0;
    if (c > 0xFF) beyond_.push_back(Beyond{size_ + i, c});
  }
}

std::u32string CompactText::str() const {
  std::u32string text(bytes_.get(), bytes_.get() + size_);
  for (const Beyond& b : beyond_) text[b.at] = b.c;
  return text;
}

}  // namespace morvane::pipeline
