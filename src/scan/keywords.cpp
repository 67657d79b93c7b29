/*
 * Backs the keyword pool with a lookup over the math environment names, a constant argument list
 * for \qbezier, and two functions that end the parse by throwing Fatal.
 */
#include "scan/keywords.hpp"

#include <span>
#include <string>

#include "model/fatal_messages.hpp"
#include "model/name_index.hpp"
#include "morvane/morvane.hpp"

namespace morvane::scan {
namespace {

constexpr FixedText kQbezierPointsText{U"(1,1)(2,2)(3,3)"};
const TexEmpty kQbezierPoints{{TexKind::Empty}, kQbezierPointsText.text()};
const Tex* const kQbezierPointsList[] = {&kQbezierPoints};

}  // namespace

// The index is built on the first call and reused by later ones.
bool isMathEnvironment(TextView name) {
  // Asked at every "\begin" outside formulas.
  static const NameIndex<TextView> index(std::span<const TextView>(mathEnvironments), [](TextView n) { return n; });
  return index.find(name) != nullptr;
}

// Built over namespace-scope constants, so it needs no arena.
NodeList qbezierPointsNode() { return NodeList(kQbezierPointsList, 1); }

void catcodeFailure() { throw Fatal(std::string(messages::kCatcode)); }

void defNumberingFailure() { throw Fatal(std::string(messages::kDefNumbering)); }

}  // namespace morvane::scan
