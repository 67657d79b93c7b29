#include "scan/units.hpp"

namespace morvane::scan {

Reply<TextView> parseUnit(const Cursor& at, Env& env) {
  // A success ends the alternatives: orElse would hand it on unchanged.
  auto r = tentative(keyword(at, env, unitKeywords[0]));
  for (std::size_t i = 1; i < std::size(unitKeywords) && !r.ok; ++i) {
    r = orElse(r, env, [&] { return tentative(keyword(at, env, unitKeywords[i])); });
  }
  return r;
}

}  // namespace morvane::scan
