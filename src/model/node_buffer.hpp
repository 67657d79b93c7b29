// NodeBuffer: the items of a list being read, before they are copied into the
// arena as a NodeList. The first items live in the buffer itself, so the
// lists of most groups, environments and commands cost no heap allocation.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

namespace morvane {

struct Tex;

/// A growing array of trivially copyable values whose first `Inline` live in
/// the buffer itself.
template <class T, std::size_t Inline>
class InlineBuffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  InlineBuffer() = default;
  InlineBuffer(const InlineBuffer&) = delete;
  InlineBuffer& operator=(const InlineBuffer&) = delete;

  void push_back(const T& value) {
    if (size_ == capacity_) grow();
    data_[size_++] = value;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }
  std::span<const T> span() const { return {data_, size_}; }
  operator std::span<const T>() const { return span(); }  // NOLINT: read as the list it holds

 private:
  void grow() {
    const std::size_t capacity = capacity_ * 2;
    std::unique_ptr<T[]> bigger(new T[capacity]);  // filled before it is read
    std::memcpy(static_cast<void*>(bigger.get()), data_, size_ * sizeof(T));
    heap_ = std::move(bigger);
    data_ = heap_.get();
    capacity_ = capacity;
  }

  T inline_[Inline];
  T* data_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = Inline;
  std::unique_ptr<T[]> heap_;
};

using NodeBuffer = InlineBuffer<const Tex*, 16>;

}  // namespace morvane
