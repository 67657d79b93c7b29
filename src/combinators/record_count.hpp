// The count of records listed for the elements' ends: every cache whose
// records Env::endElement forgets or keeps (the failures and loop records
// listed, the segments interned, the readings kept, the texts made, a blank
// run with comments remembered that ends in an open element's memory) adds
// one for each record it lists, so that an element's end tells by one number
// whether any was listed while the element was open.
#pragma once

#include <cstddef>
#include <cstdint>

namespace morvane {

/// Only ever grows: an element notes the count when it begins, and any
/// record listed since makes the count differ at its end.
class RecordCount {
 public:
  void add() { ++count_; }
  std::uint64_t value() const { return count_; }

 private:
  std::uint64_t count_ = 0;
};

/// Adds one to `count` where there is one, and gives the count then: the
/// record's number, which a list of records keeps with it (0 where there is
/// no count: a cache used on its own, in the tests, lists for no element).
inline std::uint64_t countRecord(RecordCount* count) {
  if (count == nullptr) return 0;
  count->add();
  return count->value();
}

/// How many of the records of `list` (each with its number in `listed`, as
/// countRecord gave it, the numbers rising) were listed by the time the
/// count stood at `count`: the list's length then, where no record listed
/// before was taken out since. Looked for from the end, where the few
/// records listed since lie.
template <class List>
std::size_t listedBy(const List& list, std::uint64_t count) {
  std::size_t n = list.size();
  while (n > 0 && list[n - 1].listed > count) --n;
  return n;
}

}  // namespace morvane
