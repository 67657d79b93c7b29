// NodeBuffer: the items of a list being read, before they are copied into the
// arena as a NodeList. The first items live in the buffer itself, so the
// lists of most groups, environments and commands cost no heap allocation.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>

namespace morvane {

struct Tex;

class NodeBuffer {
 public:
  NodeBuffer() = default;
  NodeBuffer(const NodeBuffer&) = delete;
  NodeBuffer& operator=(const NodeBuffer&) = delete;

  void push_back(const Tex* node) {
    if (size_ == capacity_) grow();
    data_[size_++] = node;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Tex* operator[](std::size_t i) const { return data_[i]; }
  std::span<const Tex* const> span() const { return {data_, size_}; }
  operator std::span<const Tex* const>() const { return span(); }  // NOLINT: read as the list it holds

 private:
  static constexpr std::size_t kInline = 16;
  void grow() {
    const std::size_t capacity = capacity_ * 2;
    std::unique_ptr<const Tex*[]> bigger(new const Tex*[capacity]);  // filled before it is read
    std::memcpy(bigger.get(), data_, size_ * sizeof(const Tex*));
    heap_ = std::move(bigger);
    data_ = heap_.get();
    capacity_ = capacity;
  }

  const Tex* inline_[kInline];
  const Tex** data_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kInline;
  std::unique_ptr<const Tex*[]> heap_;
};

}  // namespace morvane
