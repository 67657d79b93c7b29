/*
 * Stores the addresses of the environment readers in the grammar's element doors, one slot per
 * door, so that they can be called through the grammar.
 */
#include "environments/install.hpp"

#include "environments/plain_environment.hpp"
#include "environments/verbatim.hpp"
#include "parser/element_doors.hpp"

namespace morvane::environments {

void install(Grammar& grammar) {
  parser::doorSlot(grammar, parser::ElementDoor::Verbatim) = &verbatimAlternative;
  parser::doorSlot(grammar, parser::ElementDoor::Alltt) = &allttEnvironment;
  parser::doorSlot(grammar, parser::ElementDoor::Lstlisting) = &lstlistingEnvironment;
  parser::doorSlot(grammar, parser::ElementDoor::Algorithmic) = &algorithmicBody;
  parser::doorSlot(grammar, parser::ElementDoor::Algorithm2e) = &algorithm2eBody;
  // Takes whatever name stands in the braces; a user definition of it wins over the plain reading.
  parser::doorSlot(grammar, parser::ElementDoor::Environment) = &beginEnvironment;
}

}  // namespace morvane::environments
