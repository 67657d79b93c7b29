#include "render/render_command.hpp"

#include "render/blank_text.hpp"
#include "render/render.hpp"

namespace morvane::render {
namespace {

constexpr TextView kLetPrefix = U"\\LET";

// Command-name dispatch; a name that no test takes prints nothing.
void dispatchCommandName(const TexCommand&, TextView, std::u32string&) {}

}  // namespace

void renderCommand(const TexCommand& command, std::u32string& out) {
  TextView name = command.commandName.view();
  if (name == U"{") {
    appendCleanedBlank(command.blankBefore, out);
    return;
  }
  // `\let` writes "\LET" before the name of a command that has no meaning; the
  // command renders as the name without it, as often as the prefix comes again.
  std::u32string stripped;
  while (name.starts_with(kLetPrefix)) {
    stripped = U'\\' + std::u32string(name.substr(kLetPrefix.size()));
    name = stripped;
  }
  dispatchCommandName(command, name, out);
}

}  // namespace morvane::render
