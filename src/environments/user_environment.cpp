#include "environments/user_environment.hpp"

namespace morvane::environments {

Reply<const Tex*> expandEnvironment(const Cursor& afterName, Env& env, Mode, const TexNewEnvironment&, Text, Text) {
  return fail<const Tex*>(env.noError(afterName), false);
}

}  // namespace morvane::environments
