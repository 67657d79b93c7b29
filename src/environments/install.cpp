#include "environments/install.hpp"

#include "environments/plain_environment.hpp"
#include "environments/verbatim.hpp"

namespace morvane::environments {

void install(Grammar& grammar) {
  grammar.verbatimAlternative = &verbatimAlternative;
  grammar.allttEnvironment = &allttEnvironment;
  grammar.lstlistingEnvironment = &lstlistingEnvironment;
  grammar.algorithmicBody = &algorithmicBody;
  grammar.algorithm2eBody = &algorithm2eBody;
  grammar.beginEnvironment = &beginEnvironment;
}

}  // namespace morvane::environments
