// Fuzz target: any byte string is a Latin-1 document. A conversion either
// returns tidied text or ends in a fatal stop; anything else (a crash, a hang,
// another exception) is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "morvane/morvane.hpp"

namespace {

// What tidying guarantees of every result.
bool tidied(const std::u32string& text) {
  if (!text.empty() && (text[0] == U' ' || text[0] == U'\n')) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\r' || text[i] == U'\t' || text[i] == U'~') return false;
    if (i > 0 && (text[i] == U' ' || text[i] == U'\n') && (text[i - 1] == U' ' || text[i - 1] == U'\n')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u32string document(size, U'\0');
  for (std::size_t i = 0; i < size; ++i) document[i] = data[i];
  try {
    if (!tidied(morvane::morvane(U"fuzz", document))) __builtin_trap();
  } catch (const morvane::Fatal&) {
    // A fatal stop is part of the contract.
  }
  return 0;
}
