#include "render/render_command.hpp"

#include "model/name_index.hpp"
#include "render/blank_text.hpp"
#include "render/command_names.hpp"
#include "render/name_facts.hpp"
#include "render/show_morvane.hpp"
#include "render/vocabulary.hpp"

namespace morvane::render {
namespace {

constexpr TextView kLetPrefix = U"\\LET";
constexpr TextView kUrl = U"_URL_";
constexpr TextView kListMark = U"- ";

// Whether `name` begins with the prefix; most names differ from it at its second character.
bool hasLetPrefix(TextView name) {
  return name.size() >= kLetPrefix.size() && name[1] == kLetPrefix[1] && name.starts_with(kLetPrefix);
}

NodeList withoutFirst(NodeList nodes) {
  return nodes.empty() ? nodes : NodeList(nodes.begin() + 1, static_cast<std::uint32_t>(nodes.size() - 1));
}

// The text from `textStart` on, when it is one letter that Latin-1 holds with
// the accent named by `accent`, becomes that accented letter.
void putAccent(char32_t accent, std::size_t textStart, TextOut& out) {
  if (out.size() != textStart + 1) return;
  if (const auto accented = accentedLetter(accent, out.back())) out.back() = *accented;
}

/// The text of a \ding: the arguments' text is the key, and it stays when
/// the table has no entry for it.
void renderDing(const NodeList& arguments, TextOut& out) {
  const std::size_t keyStart = out.size();
  renderNodeList(arguments, out);
  if (const auto text = dingCharacter(out.view().substr(keyStart))) {
    out.resize(keyStart);
    out.append(*text);
  }
}

/// Whether a command of `rule` prints the blank read before it first: all
/// but those whose text starts a line, and the title page's data.
bool printsBlankBefore(CommandRule rule) {
  switch (rule) {
    case CommandRule::Heading:
    case CommandRule::FirstArgumentLine:
    case CommandRule::ArgumentsLine:
    case CommandRule::LineThenArguments:
    case CommandRule::TitlePageData:
      return false;
    case CommandRule::ArgumentText:
    case CommandRule::Accent:
    case CommandRule::FirstArgument:
    case CommandRule::LastArgument:
    case CommandRule::FixedText:
    case CommandRule::TextThenArguments:
    case CommandRule::LineLayout:
    case CommandRule::Item:
    case CommandRule::Url:
    case CommandRule::ForeignLanguage:
    case CommandRule::Ding:
      return true;
  }
  return true;
}

void applyRule(const NamedCommand& named, const TexCommand& command, TextOut& out) {
  const NodeList arguments = command.commandArguments;
  if (printsBlankBefore(named.rule)) appendCleanedBlank(command.blankBefore, out);
  switch (named.rule) {
    case CommandRule::ArgumentText:
      renderNodeList(arguments, out);
      return;
    case CommandRule::Accent: {
      const std::size_t textStart = out.size();
      renderNodeList(arguments, out);
      putAccent(named.name[1], textStart, out);
      return;
    }
    case CommandRule::FirstArgument:
      renderFirstNodes(arguments, 1, U"", out);
      return;
    case CommandRule::LastArgument:
      if (!arguments.empty()) showMorvane(*arguments[arguments.size() - 1], out);
      return;
    case CommandRule::FixedText:
      out.append(named.text);
      return;
    case CommandRule::TextThenArguments:
      out.append(named.text);
      renderNodeList(arguments, out);
      return;
    case CommandRule::Heading:
      // With two or more arguments the first is not the heading.
      out.push_back(U'\n');
      renderNodeListLine(arguments.size() >= 2 ? withoutFirst(arguments) : arguments, out);
      return;
    case CommandRule::FirstArgumentLine:
      out.push_back(U'\n');
      renderFirstNodes(arguments, 1, U"\n", out);
      return;
    case CommandRule::ArgumentsLine:
      out.push_back(U'\n');
      renderNodeListLine(arguments, out);
      return;
    case CommandRule::LineThenArguments:
      out.push_back(U'\n');
      renderNodeList(arguments, out);
      return;
    case CommandRule::TitlePageData:
      out.append(named.text);
      return;
    case CommandRule::LineLayout:
      out.push_back(U'\n');
      renderNodeList(arguments, out);
      return;
    case CommandRule::Item:
      out.push_back(U'\n');
      if (arguments.empty())
        out.append(kListMark);
      else
        renderNodeList(arguments, out);
      return;
    case CommandRule::Url:
      out.append(kUrl);
      renderNodeList(withoutFirst(arguments), out);
      return;
    case CommandRule::ForeignLanguage:
      if (arguments.size() >= 2) renderNodeList(withoutFirst(arguments), out);
      return;
    case CommandRule::Ding:
      renderDing(arguments, out);
      return;
  }
}

// A backslash and one character print that character, then the arguments:
// except the space-factor mark "\@", which prints nothing, and "\o" and "\O",
// which print the letters o and O with a stroke.
void twoCharacterCommand(const TexCommand& command, char32_t second, TextOut& out) {
  appendCleanedBlank(command.blankBefore, out);
  switch (second) {
    case U'@':
      return;
    case U'o':
      out.push_back(U'\u00F8');
      break;
    case U'O':
      out.push_back(U'\u00D8');
      break;
    default:
      out.push_back(second);
      break;
  }
  renderNodeList(command.commandArguments, out);
}

[[gnu::always_inline]] inline void dispatchByFacts(const TexCommand& command, TextView name, const NameFacts& facts,
                                                   bool backslashed, TextOut& out) {
  if (facts.runOne != nullptr) {
    applyRule(*facts.runOne, command, out);
    return;
  }
  if (name.size() == 2 && backslashed) {
    twoCharacterCommand(command, name[1], out);
    return;
  }
  if (facts.runTwo != nullptr) {
    applyRule(*facts.runTwo, command, out);
    return;
  }
  if (facts.fontSwitch) {
    appendCleanedBlank(command.blankBefore, out);
    renderNodeList(command.commandArguments, out);
    return;
  }
  if (facts.textSymbol) {
    appendCleanedBlank(command.blankBefore, out);
    out.append(facts.symbolText);
    return;
  }
  if (facts.mathSymbol) {
    appendCleanedBlank(command.blankBefore, out);
    renderNodeList(command.commandArguments, out);
    return;
  }
  // Any other name prints its blank alone, so that the words on both sides of
  // a command that leaves no text stay apart.
  appendCleanedBlank(command.blankBefore, out);
}

// The facts of the command's name `name`, which begins with a backslash: kept
// in the name's record when `record` (the record of that name) is given.
const NameFacts& backslashedNameFacts(const CommandName* record, TextView name) {
  return record != nullptr ? nameFacts(*record) : fullNameFacts(name, hashName(name));
}

// The records are kept for names with a backslash; any other name asks each
// table. `record` is the record of `name`, or nullptr.
[[gnu::always_inline]] inline void dispatchCommandName(const TexCommand& command, TextView name,
                                                       const CommandName* record, TextOut& out) {
  const bool backslashed = !name.empty() && name[0] == U'\\';
  if (!backslashed) {
    const NameFacts unusual = lookUpNameFacts(name);
    dispatchByFacts(command, name, unusual, false, out);
    return;
  }
  dispatchByFacts(command, name, backslashedNameFacts(record, name), true, out);
}

}  // namespace

void putAccentOnLetter(char32_t accent, std::size_t textStart, TextOut& out) { putAccent(accent, textStart, out); }

bool printsItsBlankAlone(const TexCommand& command) {
  const TextView name = command.commandName.view();
  if (name.size() == 1 && name[0] == U'{') return true;
  // Two-character names print their second character, and names with the
  // "\\LET" prefix or without a backslash are left to the whole dispatch.
  if (name.size() < 3 || name[0] != U'\\' || !command.commandArguments.empty() || command.letPrefixes != 0 ||
      hasLetPrefix(name))
    return false;
  const NameFacts& facts = backslashedNameFacts(command.nameRecord, name);
  return facts.runOne == nullptr && facts.runTwo == nullptr && (facts.fontSwitch || !facts.textSymbol);
}

void renderCommand(const TexCommand& command, TextOut& out) {
  const TextView name = command.commandName.view();
  if (name.size() == 1 && name[0] == U'{') {
    appendCleanedBlank(command.blankBefore, out);
    return;
  }
  // A name kept with a count of prefixes (TexCommand::letPrefixes) is the
  // name without them already, and has no record.
  if (!hasLetPrefix(name)) {
    dispatchCommandName(command, name, command.nameRecord, out);
    return;
  }
  // `\let` writes "\LET" before the name of a command that has no meaning; the
  // command renders as the name without it, as often as the prefix comes again.
  // Without the backslash, the prefix stands again at the start of the rest.
  const TextView again = kLetPrefix.substr(1);
  std::size_t from = kLetPrefix.size();
  while (name.substr(from).starts_with(again)) from += again.size();
  const std::u32string stripped = U'\\' + std::u32string(name.substr(from));
  dispatchCommandName(command, stripped, nullptr, out);
}

}  // namespace morvane::render
