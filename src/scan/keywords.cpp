#include "scan/keywords.hpp"

#include <algorithm>
#include <string>

#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"

namespace morvane::scan {
namespace {

constexpr FixedText kQbezierPointsText{U"(1,1)(2,2)(3,3)"};
const TexEmpty kQbezierPoints{{TexKind::Empty}, kQbezierPointsText.text()};
const Tex* const kQbezierPointsList[] = {&kQbezierPoints};

}  // namespace

bool isMathEnvironment(TextView name) {
  return std::find(std::begin(mathEnvironments), std::end(mathEnvironments), name) != std::end(mathEnvironments);
}

NodeList qbezierPointsNode() { return NodeList(kQbezierPointsList, 1); }

void catcodeFailure() { throw Fatal(std::string(messages::kCatcode)); }

void defNumberingFailure() { throw Fatal(std::string(messages::kDefNumbering)); }

}  // namespace morvane::scan
