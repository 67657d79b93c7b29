// TextJoiner: joins texts into one arena Text, copying only when more than one
// non-empty piece arrives (most blank texts are empty or one character).
#pragma once

#include <string>

#include "model/text.hpp"

namespace morvane::scan {

class TextJoiner {
 public:
  explicit TextJoiner(Arena& arena) : arena_(arena) {}
  void append(const Text& t) {
    if (t.empty()) return;
    if (pieces_ == 0) {
      first_ = t;
    } else {
      if (pieces_ == 1) buffer_.assign(first_.view());
      buffer_.append(t.view());
    }
    ++pieces_;
  }
  void append(TextView t) {
    if (t.empty()) return;
    if (pieces_ == 0) {
      buffer_.assign(t);
      pieces_ = 2;  // the view is not an arena text: always copy
      return;
    }
    if (pieces_ == 1) buffer_.assign(first_.view());
    buffer_.append(t);
    pieces_ = 2;
  }
  Text text() const { return pieces_ == 0 ? Text() : pieces_ == 1 ? first_ : Text::copy(buffer_, arena_); }

 private:
  Arena& arena_;
  Text first_;
  std::u32string buffer_;
  int pieces_ = 0;
};

}  // namespace morvane::scan
