#include "dispatch/keyword_chain.hpp"

#include <algorithm>
#include <array>

#include "conditionals/conditionals.hpp"
#include "definitions/def_commands.hpp"
#include "definitions/newcommand_commands.hpp"
#include "dispatch/char_commands.hpp"
#include "dispatch/command_facts.hpp"
#include "dispatch/fallbacks.hpp"
#include "dispatch/mode_readers.hpp"
#include "layout/box_registers.hpp"
#include "layout/boxes.hpp"
#include "layout/fonts.hpp"
#include "layout/line_break.hpp"
#include "layout/paragraph_boxes.hpp"
#include "layout/pictures.hpp"
#include "layout/rules.hpp"
#include "layout/skips.hpp"
#include "layout/titles.hpp"
#include "math/ensuremath.hpp"
#include "model/name_index.hpp"
#include "register_commands/length_assignments.hpp"
#include "register_commands/register_advance.hpp"
#include "register_commands/register_declarations.hpp"
#include "register_commands/register_multiplication.hpp"
#include "register_commands/register_primitives.hpp"
#include "register_commands/url_definitions.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::dispatch {
namespace {

using namespace morvane::scan;  // the keyword pool

/// A command reader of another module, which takes the command's parts.
using PartsReader = Reply<const Tex*> (*)(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                          TextView name);
template <PartsReader Read>
Reply<const Tex*> withParts(const Cursor& afterName, Env& env, const CommandContext& command) {
  return Read(afterName, env, command.mode, command.start, command.blank, command.name);
}

/// An argument reader of another module that needs only the parse mode.
using ModeReader = Reply<const Tex*> (*)(const Cursor& at, Env& env, Mode mode);
template <ModeReader Read>
Reply<const Tex*> inMode(const Cursor& afterName, Env& env, const CommandContext& command) {
  return Read(afterName, env, command.mode);
}

/// A level whose command leaves no text: in place of what its reader yields
/// stand the blanks read before the command, so that the words on both sides
/// of it stay apart.
template <LevelReader Read>
Reply<const Tex*> keepingBlank(const Cursor& afterName, Env& env, const CommandContext& command) {
  Reply<const Tex*> r = Read(afterName, env, command);
  if (r.ok) r.value = blankNode(command, env);
  return r;
}

/// A definition command, which takes the definitions' own view of the command.
using DefinitionReader = Reply<const Tex*> (*)(const Cursor& afterName, Env& env,
                                               const definitions::CommandContext& command);
template <DefinitionReader Read>
Reply<const Tex*> definition(const Cursor& afterName, Env& env, const CommandContext& command) {
  return Read(afterName, env,
              definitions::CommandContext{command.name, command.fullName, command.start, command.blank, command.mode});
}

/// A register command, which keeps the command's blank text in the tree.
register_commands::RegisterCommand registerCommandOf(const CommandContext& command, Env& env) {
  return {command.mode, command.start, command.blank, blankNode(command, env)};
}
template <register_commands::RegisterCommandReader Read>
Reply<const Tex*> registerCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  return Read(afterName, env, registerCommandOf(command, env));
}
/// \wd, \dimen and the others read their value with the dispatch's value skipper.
Reply<const Tex*> dimenRegister(const Cursor& afterName, Env& env, const CommandContext& command) {
  return register_commands::dimenRegisterCommand(afterName, env, registerCommandOf(command, env), &skipRegisterValue);
}

/// A conditional, which takes the command's mode, name and blank, and the
/// node that keeps that blank in the tree.
template <conditionals::ConditionalReader Read>
Reply<const Tex*> conditional(const Cursor& afterName, Env& env, const CommandContext& command) {
  return Read(afterName, env,
              conditionals::ConditionalCommand{command.mode, command.name, command.blank, blankNode(command, env)});
}

/// The name of the line break `\\`: one backslash.
constexpr FixedText kLineBreakName{U"\\"};

// The names of each keyword level. Each name belongs to one level only, so
// the order of the names inside a level changes nothing.
constexpr TextView kCatcodeNames[] = {kCatcode.view()};
constexpr TextView kLetNames[] = {kLet.view()};
// The definition commands' names are the definitions' own lists.
using definitions::kNewcommandNames;
using definitions::kNewenvironmentNames;
using definitions::kRenewcommandNames;
constexpr const auto& kDefNames = definitions::kDefCommandNames;
constexpr TextView kParNames[] = {kPar.view()};
constexpr TextView kCountNames[] = {kCount.view(), kLanguage.view()};
constexpr TextView kDimenNames[] = {kWd.view(), kHt.view(), kDp.view(), kDimen.view(), kSkip.view(), kMuskip.view()};
constexpr TextView kPrefixNames[] = {kGlobal.view(), kLocal.view(), kObeylines.view()};
constexpr TextView kAdvanceNames[] = {kAdvance.view()};
constexpr TextView kMultiplyNames[] = {kMultiply.view(), kDivide.view()};
constexpr TextView kDefinecolorNames[] = {kDefinecolor.view()};
constexpr TextView kColorNames[] = {kColor.view(), kPagecolor.view()};
constexpr TextView kTextcolorNames[] = {kTextcolor.view(), kColorbox.view()};
constexpr TextView kFcolorboxNames[] = {kFcolorbox.view()};
constexpr TextView kSetlengthNames[] = {kSetlength.view(), kAddtolength.view()};
constexpr TextView kNewcountNames[] = {kNewcount.view()};
constexpr TextView kNewdimenNames[] = {kNewdimen.view(), kNewlength.view()};
constexpr TextView kNewskipNames[] = {kNewmuskip.view(), kNewskip.view()};
constexpr TextView kNewtoksNames[] = {kNewtoks.view()};
constexpr TextView kUrldefNames[] = {kUrldef.view()};
constexpr TextView kLineBreakNames[] = {kLineBreakName.view()};
constexpr TextView kRuleNames[] = {kRule.view()};
constexpr TextView kVruleNames[] = {kVrule.view(), kHrule.view()};
constexpr TextView kEnsuremathNames[] = {kEnsuremath.view()};
constexpr TextView kIfthenelseNames[] = {kIfthenelse.view()};
constexpr TextView kIfcaseNames[] = {kIfcase.view()};
constexpr TextView kIffalseNames[] = {kIffalse.view()};
constexpr TextView kIfnextcharNames[] = {kAtIfnextchar.view()};
constexpr TextView kIfstarNames[] = {kAtIfstar.view()};
constexpr TextView kIfmmodeNames[] = {kIfmmode.view()};
constexpr TextView kIfnumNames[] = {kIfnum.view()};
constexpr TextView kIfxNames[] = {kIfx.view()};
constexpr TextView kIftrueNames[] = {kIftrue.view()};
constexpr TextView kNewboxNames[] = {kNewbox.view()};
constexpr TextView kBoxNames[] = {kBox.view()};
constexpr TextView kSetboxNames[] = {kSetbox.view()};
constexpr TextView kFontNames[] = {kFont.view()};
constexpr TextView kNewarrowNames[] = {kNewarrow.view()};
constexpr TextView kQbezierNames[] = {kQbezier.view()};
constexpr TextView kLineNames[] = {kLine.view(), kLineStar.view()};
constexpr TextView kCircleNames[] = {kCircle.view(), kCircleStar.view()};
constexpr TextView kMakeboxNames[] = {kMakebox.view()};
constexpr TextView kFrameboxNames[] = {kFramebox.view()};
constexpr TextView kRaiseboxNames[] = {kRaisebox.view()};
constexpr TextView kResizeboxNames[] = {kResizebox.view()};
constexpr TextView kScaleboxNames[] = {kScalebox.view()};
constexpr TextView kPboxNames[] = {kPbox.view()};
constexpr TextView kParboxNames[] = {kParbox.view()};
constexpr TextView kKernNames[] = {kKern.view()};
constexpr TextView kLabelNames[] = {kLabel.view()};
constexpr TextView kTitleformatNames[] = {kTitleformat.view()};
constexpr TextView kTitleformatStarNames[] = {kTitleformatStar.view()};
constexpr TextView kTitlespacingNames[] = {kTitlespacing.view(), kTitlespacingStar.view()};
constexpr TextView kInputNames[] = {kInput.view()};
constexpr TextView kTikzstyleNames[] = {kTikzstyle.view()};
constexpr TextView kCharNames[] = {kChar.view()};

constexpr ChainLevel named(Level level, std::string_view alternative, std::span<const TextView> names, bool tentative,
                           LevelReader read) {
  return {level, alternative, EntryTest::Names, names, tentative, read};
}
constexpr ChainLevel tested(Level level, std::string_view alternative, EntryTest test, bool tentative,
                            LevelReader read) {
  return {level, alternative, test, {}, tentative, read};
}

constexpr bool kTentative = true;
constexpr bool kCommits = false;

// The order of the levels is the behaviour: the first level that takes a
// command decides it.
constexpr ChainLevel kLevels[] = {
    tested(Level::StarredMacro, "starredMacroCommand", EntryTest::StarredMacro, kCommits,
           &definition<&definitions::starredMacroCommand>),
    named(Level::Catcode, "catcodeCommand", kCatcodeNames, kTentative, &definition<&definitions::catcodeCommand>),
    named(Level::Let, "letCommand", kLetNames, kTentative, &definition<&definitions::letCommand>),
    named(Level::Newcommand, "newcommandCommand", kNewcommandNames, kTentative,
          &definition<&definitions::newcommandCommand>),
    named(Level::Renewcommand, "renewcommandCommand", kRenewcommandNames, kCommits,
          &definition<&definitions::renewcommandCommand>),
    named(Level::Newenvironment, "newenvironmentCommand", kNewenvironmentNames, kCommits,
          &definition<&definitions::newenvironmentCommand>),
    named(Level::Def, "defCommand", kDefNames, kCommits, &definition<&definitions::defCommand>),
    named(Level::Par, "parCommand", kParNames, kCommits, &parCommand),
    named(Level::CountRegister, "countRegisterCommand", kCountNames, kCommits,
          &registerCommand<&register_commands::countRegisterCommand>),
    named(Level::DimenRegister, "dimenRegisterCommand", kDimenNames, kCommits, &dimenRegister),
    named(Level::IgnoredPrefix, "ignoredPrefixCommand", kPrefixNames, kCommits,
          &registerCommand<&register_commands::ignoredPrefixCommand>),
    named(Level::Advance, "advanceCommand", kAdvanceNames, kCommits,
          &registerCommand<&register_commands::advanceCommand>),
    named(Level::Multiply, "multiplyCommand", kMultiplyNames, kCommits,
          &registerCommand<&register_commands::multiplyCommand>),
    named(Level::Definecolor, "definecolorCommand", kDefinecolorNames, kCommits,
          &keepingBlank<&inMode<&layout::definecolorArguments>>),
    named(Level::Color, "colorCommand", kColorNames, kCommits, &keepingBlank<&inMode<&layout::colorArguments>>),
    named(Level::Textcolor, "textcolorCommand", kTextcolorNames, kCommits, &withParts<&layout::textcolorCommand>),
    named(Level::Fcolorbox, "fcolorboxCommand", kFcolorboxNames, kCommits, &withParts<&layout::fcolorboxCommand>),
    named(Level::Setlength, "setlengthCommand", kSetlengthNames, kCommits,
          &registerCommand<&register_commands::setlengthCommand>),
    named(Level::Newcount, "newcountCommand", kNewcountNames, kCommits,
          &registerCommand<&register_commands::newcountCommand>),
    named(Level::Newdimen, "newdimenCommand", kNewdimenNames, kCommits,
          &registerCommand<&register_commands::newdimenCommand>),
    named(Level::Newskip, "newskipCommand", kNewskipNames, kCommits,
          &registerCommand<&register_commands::newskipCommand>),
    named(Level::Newtoks, "newtoksCommand", kNewtoksNames, kCommits,
          &registerCommand<&register_commands::newtoksCommand>),
    named(Level::Urldef, "urldefCommand", kUrldefNames, kCommits, &registerCommand<&register_commands::urldefCommand>),
    named(Level::LineBreak, "lineBreakCommand", kLineBreakNames, kCommits, &withParts<&layout::lineBreakCommand>),
    named(Level::Rule, "ruleCommand", kRuleNames, kCommits, &keepingBlank<&inMode<&layout::ruleArguments>>),
    named(Level::Vrule, "vruleCommand", kVruleNames, kCommits, &keepingBlank<&inMode<&layout::ruleSpecification>>),
    named(Level::Ensuremath, "ensuremathCommand", kEnsuremathNames, kCommits, &withParts<&math::ensuremathCommand>),
    named(Level::Ifthenelse, "ifthenelseCommand", kIfthenelseNames, kCommits,
          &conditional<&conditionals::ifthenelseCommand>),
    named(Level::Ifcase, "ifcaseCommand", kIfcaseNames, kCommits, &conditional<&conditionals::ifcaseCommand>),
    named(Level::Iffalse, "iffalseCommand", kIffalseNames, kCommits, &conditional<&conditionals::iffalseCommand>),
    named(Level::Ifnextchar, "ifnextcharCommand", kIfnextcharNames, kCommits,
          &conditional<&conditionals::ifnextcharCommand>),
    named(Level::Ifstar, "ifstarCommand", kIfstarNames, kCommits, &conditional<&conditionals::ifstarCommand>),
    named(Level::Ifmmode, "ifmmodeCommand", kIfmmodeNames, kCommits, &conditional<&conditionals::ifmmodeCommand>),
    named(Level::Ifnum, "ifnumCommand", kIfnumNames, kCommits, &conditional<&conditionals::ifnumCommand>),
    named(Level::Ifx, "ifxCommand", kIfxNames, kCommits, &conditional<&conditionals::ifxCommand>),
    named(Level::Iftrue, "iftrueCommand", kIftrueNames, kCommits, &conditional<&conditionals::iftrueCommand>),
    named(Level::Newbox, "newboxCommand", kNewboxNames, kCommits, &keepingBlank<&inMode<&layout::newboxArguments>>),
    named(Level::BoxRegister, "boxRegisterCommand", kBoxNames, kCommits, &keepingBlank<&inMode<&layout::boxNumber>>),
    named(Level::Setbox, "setboxCommand", kSetboxNames, kCommits, &keepingBlank<&withParts<&layout::setboxCommand>>),
    named(Level::Font, "fontCommand", kFontNames, kCommits, &keepingBlank<&inMode<&layout::fontArguments>>),
    named(Level::Newarrow, "newarrowCommand", kNewarrowNames, kCommits,
          &keepingBlank<&inMode<&layout::newarrowArguments>>),
    named(Level::Vskip, "vskipCommand", kVerticalSkipNames, kCommits, &inMode<&layout::vskipArguments>),
    named(Level::Hspace, "hspaceCommand", kHorizontalSkipNames, kCommits,
          &keepingBlank<&inMode<&layout::hspaceArguments>>),
    named(Level::Qbezier, "qbezierCommand", kQbezierNames, kCommits, &withParts<&layout::qbezierCommand>),
    named(Level::Line, "lineCommand", kLineNames, kCommits, &withParts<&layout::lineCommand>),
    named(Level::Circle, "circleCommand", kCircleNames, kCommits, &withParts<&layout::circleCommand>),
    named(Level::Makebox, "makeboxCommand", kMakeboxNames, kCommits, &withParts<&layout::makeboxCommand>),
    named(Level::Framebox, "frameboxCommand", kFrameboxNames, kCommits, &withParts<&layout::frameboxCommand>),
    named(Level::Raisebox, "raiseboxCommand", kRaiseboxNames, kCommits, &withParts<&layout::raiseboxCommand>),
    named(Level::Resizebox, "resizeboxCommand", kResizeboxNames, kCommits, &withParts<&layout::resizeboxCommand>),
    named(Level::Scalebox, "scaleboxCommand", kScaleboxNames, kCommits, &withParts<&layout::scaleboxCommand>),
    named(Level::Pbox, "pboxCommand", kPboxNames, kCommits, &withParts<&layout::pboxCommand>),
    named(Level::Parbox, "parboxCommand", kParboxNames, kCommits, &withParts<&layout::parboxCommand>),
    named(Level::Kern, "kernCommand", kKernNames, kCommits, &keepingBlank<&inMode<&layout::kernArguments>>),
    named(Level::Label, "labelCommand", kLabelNames, kCommits, &keepingBlank<&inMode<&layout::labelArguments>>),
    named(Level::Titleformat, "titleformatCommand", kTitleformatNames, kCommits,
          &keepingBlank<&inMode<&layout::titleformatArguments>>),
    named(Level::TitleformatStar, "titleformatStarCommand", kTitleformatStarNames, kCommits,
          &keepingBlank<&inMode<&layout::titleformatStarArguments>>),
    named(Level::Titlespacing, "titlespacingCommand", kTitlespacingNames, kCommits,
          &keepingBlank<&inMode<&layout::titlespacingArguments>>),
    named(Level::Input, "inputCommand", kInputNames, kCommits, &keepingBlank<&inMode<&layout::inputArguments>>),
    named(Level::Tikzstyle, "tikzstyleCommand", kTikzstyleNames, kCommits,
          &keepingBlank<&inMode<&layout::tikzstyleArguments>>),
    tested(Level::TextSymbol, "textSymbolCommand", EntryTest::TextSymbol, kCommits, &textSymbolCommand),
    named(Level::Char, "charCommand", kCharNames, kCommits, &charCommand),
    tested(Level::ValueFallback, "valueCommandFallback", EntryTest::ValueFallback, kCommits, &valueCommandFallback),
    tested(Level::BoxCommand, "boxCommandAlternative", EntryTest::BoxNames, kTentative,
           &withParts<&layout::boxCommandAlternative>),
    tested(Level::PlainCommand, "plainCommand", EntryTest::MathMode, kTentative, &plainCommand),
    tested(Level::TableCommand, "tableCommand", EntryTest::Always, kTentative, &tableCommand),
};
static_assert(std::size(kLevels) == kLevelCount);

constexpr bool eachLevelAtItsPlace() {
  for (std::size_t place = 0; place < kLevelCount; ++place)
    if (kLevels[place].level != levelAt(place)) return false;
  return true;
}
static_assert(eachLevelAtItsPlace(), "the rows of the chain are in the order of their levels");
static_assert(kLevels[placeOf(Level::PlainCommand)].test == EntryTest::MathMode &&
                  kLevels[placeOf(Level::PlainCommand)].read == &plainCommand &&
                  kLevels[placeOf(Level::PlainCommand)].tentative,
              "the math-mode level is the plain command, which never fails");

//=== the owner of each keyword ===//

constexpr std::size_t kKeywordCount = [] {
  std::size_t n = 0;
  for (const ChainLevel& level : kLevels) n += level.names.size();
  return n;
}();

struct KeywordOwner {
  TextView name;
  Level level;
};

// Every keyword with its level, sorted by name, so that one bisection finds
// the only keyword level that can take a name.
constexpr std::array<KeywordOwner, kKeywordCount> kOwners = [] {
  std::array<KeywordOwner, kKeywordCount> owners{};
  std::size_t i = 0;
  for (const ChainLevel& level : kLevels)
    for (TextView name : level.names) owners[i++] = {name, level.level};
  std::sort(owners.begin(), owners.end(), [](const KeywordOwner& a, const KeywordOwner& b) { return a.name < b.name; });
  return owners;
}();

constexpr bool eachKeywordOnce() {
  for (std::size_t i = 1; i < kOwners.size(); ++i)
    if (kOwners[i - 1].name == kOwners[i].name) return false;
  return true;
}
static_assert(eachKeywordOnce(), "a keyword belongs to one level");

//=== the walk ===//

// The places of the levels taken by a test rather than by their names, in
// chain order. Between two of them (and before the first) lie levels taken
// by their names, of which only the name's own keyword level can take it.
constexpr std::size_t kTestedCount = [] {
  std::size_t n = 0;
  for (const ChainLevel& level : kLevels) n += level.test != EntryTest::Names;
  return n;
}();
constexpr std::array<std::size_t, kTestedCount> kTestedPlaces = [] {
  std::array<std::size_t, kTestedCount> places{};
  std::size_t n = 0;
  for (std::size_t place = 0; place < kLevelCount; ++place)
    if (kLevels[place].test != EntryTest::Names) places[n++] = place;
  return places;
}();

/// The starred call of a user macro: the name less its final '*' names a macro.
bool starredMacroName(const Cursor& afterName, const CommandContext& command) {
  if (command.name.empty() || command.name.back() != U'*') return false;
  const TextView unstarred = command.fullName.view().substr(0, command.fullName.size() - 1);
  return macros::isMacroMeaning(afterName.state.macroState.find(unstarred));
}

/// Whether a command whose name has `facts`, read in `mode`, passes `test`
/// (any but the starred macro's, which asks the macro table).
inline bool passesOnFacts(EntryTest test, Level level, const CommandFacts& facts, Mode mode) {
  switch (test) {
    case EntryTest::Names:
      return facts.keywordLevel == level;
    case EntryTest::TextSymbol:
      return facts.textSymbol;
    case EntryTest::ValueFallback:
      return takesValueArgument(mode, facts);
    case EntryTest::BoxNames:
      return facts.boxCommand;
    case EntryTest::MathMode:
      return mode == Mode::Math;
    case EntryTest::Always:
      return true;
    case EntryTest::StarredMacro:
      break;
  }
  return false;
}

constexpr bool starredMacroFirstAndOnce() {
  for (std::size_t place = 1; place < kLevelCount; ++place)
    if (kLevels[place].test == EntryTest::StarredMacro) return false;
  return kLevels[0].test == EntryTest::StarredMacro;
}
static_assert(starredMacroFirstAndOnce(), "the starred macro's level comes first, and only there");
// A name passes the tests of the levels taken by a test, and its own keyword
// level: no more than that many (the starred macro's level aside).
static_assert(kTestedCount <= CommandFacts::Candidates::kMax, "the facts have room for every level that can pass");

/// One walk of the chain for one command, in chain order. With errors every
/// level is visited, so that the error of each one that does not take the
/// command goes into the merged error. Without errors such a level has
/// nothing to add: only the starred macro's level, when its test passes,
/// and the levels that the name's facts list for the mode are visited.
class ChainWalk {
 public:
  ChainWalk(const Cursor& afterName, Env& env, const CommandContext& command, ParseError initial)
      : afterName_(afterName),
        env_(env),
        command_(command),
        facts_(factsOf(command)),
        everyLevel_(env.errors.on()),
        owner_(facts_.keywordLevel == Level::None ? kLevelCount : placeOf(facts_.keywordLevel)),
        merged_(initial),
        notTaken_(everyLevel_ ? scan::emptyFailure(afterName, env).error : ParseError{}) {}

  /// Walks the chain into `reply`.
  void run(Reply<const Tex*>& reply) {
    if (!everyLevel_) return candidates(reply);
    if (!tested(reply, std::make_index_sequence<kTestedCount>{}) &&
        !everyName(reply, kTestedPlaces[kTestedCount - 1] + 1, kLevelCount))
      reply = fail<const Tex*>(merged_, false);
  }

 private:
  /// Without errors: the starred macro's level where its test passes, then
  /// each level the facts list, up to the first that decides the command.
  void candidates(Reply<const Tex*>& reply) {
    if (passes<EntryTest::StarredMacro>() && decides(kLevels[0], reply)) return;
    const CommandFacts::Candidates& levels = command_.mode == Mode::Math ? facts_.inFormula : facts_.inText;
    for (Level level : levels.view()) {
      // The value guess mostly fails at once, reading nothing, and leaves
      // nothing to merge: where that is sure, it need not run.
      if (level == Level::ValueFallback && valueGuessSurelyFails(afterName_, env_, command_)) continue;
      // So, mostly, the table command takes no argument: its node is made
      // here, and otherwise its arguments are read without that test again.
      // The line break mostly takes no length: its node is made here.
      if (level == Level::LineBreak) {
        if (const Tex* node = layout::lineBreakWithoutLength(afterName_, env_, command_.start, command_.blank)) {
          reply = succeed(afterName_, node, false, merged_);
          return;
        }
      }
      if (level == Level::TableCommand) {
        if (const Tex* node = tableCommandWithoutArguments(afterName_, env_, command_)) {
          reply = succeed(afterName_, node, false, merged_);
          return;
        }
        if (decides(kLevels[placeOf(level)], &tableCommandArguments, reply)) return;
        continue;
      }
      if (decides(kLevels[placeOf(level)], reply)) return;
    }
    reply = fail<const Tex*>(merged_, false);
  }
  template <std::size_t... I>
  bool tested(Reply<const Tex*>& reply, std::index_sequence<I...>) {
    return (testedLevel<I>(reply) || ...);
  }
  /// The levels taken by their names before tested level `I`, then that level.
  template <std::size_t I>
  bool testedLevel(Reply<const Tex*>& reply) {
    constexpr std::size_t place = kTestedPlaces[I];
    if (everyName(reply, I == 0 ? 0 : kTestedPlaces[I - 1] + 1, place)) return true;
    if (passes<kLevels[place].test>()) return decides(kLevels[place], reply);
    skip();
    return false;
  }
  /// The levels at places `from` to `to` (not included), all taken by their names.
  bool everyName(Reply<const Tex*>& reply, std::size_t from, std::size_t to) {
    for (std::size_t place = from; place < to; ++place) {
      if (place != owner_)
        skip();
      else if (decides(kLevels[place], reply))
        return true;
    }
    return false;
  }
  template <EntryTest Test>
  bool passes() const {
    if constexpr (Test == EntryTest::StarredMacro)
      return starredMacroName(afterName_, command_);
    else
      return passesOnFacts(Test, Level::None, facts_, command_.mode);
  }
  /// A level whose test failed, where errors are recorded.
  void skip() { merged_ = env_.merge(merged_, notTaken_); }
  /// Runs `level`, whose test passed, into `reply`; true when that decides the command.
  bool decides(const ChainLevel& level, Reply<const Tex*>& reply) { return decides(level, level.read, reply); }
  /// The same with `read` for the level's reader, which reads as it does.
  bool decides(const ChainLevel& level, LevelReader read, Reply<const Tex*>& reply) {
    // The levels after this one may read the groups it read (the last is followed by none).
    ArgumentMemo::Reading reading(env_.arguments, level.level != Level::TableCommand);
    reply = read(afterName_, env_, command_);
    if (reply.ok) {
      reading.succeeded();
      if (!reply.consumed) reply.error = env_.merge(merged_, reply.error);
      return true;
    }
    if (reply.consumed && !level.tentative) return true;
    reading.failed();
    merged_ = env_.merge(merged_, reply.error);
    return false;
  }

  const Cursor& afterName_;
  Env& env_;
  const CommandContext& command_;
  const CommandFacts& facts_;
  const bool everyLevel_;
  const std::size_t owner_;  // the place of the name's keyword level, or kLevelCount
  ParseError merged_;
  const ParseError notTaken_;
};

}  // namespace

std::span<const ChainLevel> keywordChain() { return kLevels; }

const ChainLevel& chainLevel(Level level) { return kLevels[placeOf(level)]; }

CommandFacts::Candidates candidateLevels(const CommandFacts& facts, Mode mode) {
  // Of the levels taken by their names only the name's own keyword level can
  // pass: it goes in among the levels taken by a test, at its place.
  CommandFacts::Candidates candidates;
  std::size_t owner = facts.keywordLevel == Level::None ? kLevelCount : placeOf(facts.keywordLevel);
  for (std::size_t place : kTestedPlaces) {
    if (owner < place) {
      candidates.levels[candidates.count++] = kLevels[owner].level;
      owner = kLevelCount;
    }
    const ChainLevel& level = kLevels[place];
    if (level.test != EntryTest::StarredMacro && passesOnFacts(level.test, level.level, facts, mode))
      candidates.levels[candidates.count++] = level.level;
  }
  if (owner < kLevelCount) candidates.levels[candidates.count++] = kLevels[owner].level;
  return candidates;
}

Level keywordLevelOf(TextView name) {
  static constexpr auto kSlots = builtSlots(kOwners, [](const KeywordOwner& o) { return o.name; });
  static const NameIndex<KeywordOwner> index{std::span<const KeywordOwner>(kOwners),
                                             std::span<const NameIndex<KeywordOwner>::Slot>(kSlots)};
  const KeywordOwner* owner = index.find(name);
  return owner ? owner->level : Level::None;
}

Reply<const Tex*> commandAlternatives(const Cursor& afterName, Env& env, const CommandContext& command,
                                      ParseError initial) {
  Reply<const Tex*> reply;
  ChainWalk(afterName, env, command, initial).run(reply);
  return reply;
}

}  // namespace morvane::dispatch
