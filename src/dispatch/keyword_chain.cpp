#include "dispatch/keyword_chain.hpp"

#include <algorithm>
#include <array>

#include "conditionals/conditionals.hpp"
#include "dispatch/char_commands.hpp"
#include "dispatch/command_facts.hpp"
#include "dispatch/fallbacks.hpp"
#include "dispatch/mode_readers.hpp"
#include "definitions/def_commands.hpp"
#include "definitions/newcommand_commands.hpp"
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
#include "registers/length_assignments.hpp"
#include "registers/register_advance.hpp"
#include "registers/register_declarations.hpp"
#include "registers/register_multiplication.hpp"
#include "registers/register_primitives.hpp"
#include "registers/url_definitions.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::dispatch {
namespace {

using namespace morvane::scan;  // the keyword pool

/// A command reader of another module, which takes the command's parts.
using PartsReader = Reply<const Tex*> (*)(const Cursor& afterName, Env& env, Mode mode, Point elementStart,
                                          Text blank, TextView name);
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
registers::RegisterCommand registerCommandOf(const CommandContext& command, Env& env) {
  return {command.mode, command.start, command.blank, blankNode(command, env)};
}
template <registers::RegisterCommandReader Read>
Reply<const Tex*> registerCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  return Read(afterName, env, registerCommandOf(command, env));
}
/// \wd, \dimen and the others read their value with the dispatch's value skipper.
Reply<const Tex*> dimenRegister(const Cursor& afterName, Env& env, const CommandContext& command) {
  return registers::dimenRegisterCommand(afterName, env, registerCommandOf(command, env), &skipRegisterValue);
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
using definitions::kRenewcommandNames;
using definitions::kNewenvironmentNames;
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

constexpr ChainLevel named(std::string_view alternative, std::span<const TextView> names, bool tentative,
                             LevelReader read) {
  return {alternative, EntryTest::Names, names, tentative, read};
}
constexpr ChainLevel tested(std::string_view alternative, EntryTest test, bool tentative, LevelReader read) {
  return {alternative, test, {}, tentative, read};
}

constexpr bool kTentative = true;
constexpr bool kCommits = false;

// The order of the levels is the behaviour: the first level that takes a
// command decides it. A null reader is an alternative not wired in yet.
constexpr ChainLevel kLevels[] = {
    /*  1 */ tested("starredMacroCommand", EntryTest::StarredMacro, kCommits, &definition<&definitions::starredMacroCommand>),
    /*  2 */ named("catcodeCommand", kCatcodeNames, kTentative, &definition<&definitions::catcodeCommand>),
    /*  3 */ named("letCommand", kLetNames, kTentative, &definition<&definitions::letCommand>),
    /*  4 */ named("newcommandCommand", kNewcommandNames, kTentative, &definition<&definitions::newcommandCommand>),
    /*  5 */ named("renewcommandCommand", kRenewcommandNames, kCommits, &definition<&definitions::renewcommandCommand>),
    /*  6 */ named("newenvironmentCommand", kNewenvironmentNames, kCommits, &definition<&definitions::newenvironmentCommand>),
    /*  7 */ named("defCommand", kDefNames, kCommits, &definition<&definitions::defCommand>),
    /*  8 */ named("parCommand", kParNames, kCommits, &parCommand),
    /*  9 */ named("countRegisterCommand", kCountNames, kCommits, &registerCommand<&registers::countRegisterCommand>),
    /* 10 */ named("dimenRegisterCommand", kDimenNames, kCommits, &dimenRegister),
    /* 11 */ named("ignoredPrefixCommand", kPrefixNames, kCommits, &registerCommand<&registers::ignoredPrefixCommand>),
    /* 12 */ named("advanceCommand", kAdvanceNames, kCommits, &registerCommand<&registers::advanceCommand>),
    /* 13 */ named("multiplyCommand", kMultiplyNames, kCommits, &registerCommand<&registers::multiplyCommand>),
    /* 14 */ named("definecolorCommand", kDefinecolorNames, kCommits, &keepingBlank<&inMode<&layout::definecolorArguments>>),
    /* 15 */ named("colorCommand", kColorNames, kCommits, &keepingBlank<&inMode<&layout::colorArguments>>),
    /* 16 */ named("textcolorCommand", kTextcolorNames, kCommits, &withParts<&layout::textcolorCommand>),
    /* 17 */ named("fcolorboxCommand", kFcolorboxNames, kCommits, &withParts<&layout::fcolorboxCommand>),
    /* 18 */ named("setlengthCommand", kSetlengthNames, kCommits, &registerCommand<&registers::setlengthCommand>),
    /* 19 */ named("newcountCommand", kNewcountNames, kCommits, &registerCommand<&registers::newcountCommand>),
    /* 20 */ named("newdimenCommand", kNewdimenNames, kCommits, &registerCommand<&registers::newdimenCommand>),
    /* 21 */ named("newskipCommand", kNewskipNames, kCommits, &registerCommand<&registers::newskipCommand>),
    /* 22 */ named("newtoksCommand", kNewtoksNames, kCommits, &registerCommand<&registers::newtoksCommand>),
    /* 23 */ named("urldefCommand", kUrldefNames, kCommits, &registerCommand<&registers::urldefCommand>),
    /* 24 */ named("lineBreakCommand", kLineBreakNames, kCommits, &withParts<&layout::lineBreakCommand>),
    /* 25 */ named("ruleCommand", kRuleNames, kCommits, &keepingBlank<&inMode<&layout::ruleArguments>>),
    /* 26 */ named("vruleCommand", kVruleNames, kCommits, &keepingBlank<&inMode<&layout::ruleSpecification>>),
    /* 27 */ named("ensuremathCommand", kEnsuremathNames, kCommits, &withParts<&math::ensuremathCommand>),
    /* 28 */ named("ifthenelseCommand", kIfthenelseNames, kCommits, &conditional<&conditionals::ifthenelseCommand>),
    /* 29 */ named("ifcaseCommand", kIfcaseNames, kCommits, &conditional<&conditionals::ifcaseCommand>),
    /* 30 */ named("iffalseCommand", kIffalseNames, kCommits, &conditional<&conditionals::iffalseCommand>),
    /* 31 */ named("ifnextcharCommand", kIfnextcharNames, kCommits, &conditional<&conditionals::ifnextcharCommand>),
    /* 32 */ named("ifstarCommand", kIfstarNames, kCommits, &conditional<&conditionals::ifstarCommand>),
    /* 33 */ named("ifmmodeCommand", kIfmmodeNames, kCommits, &conditional<&conditionals::ifmmodeCommand>),
    /* 34 */ named("ifnumCommand", kIfnumNames, kCommits, &conditional<&conditionals::ifnumCommand>),
    /* 35 */ named("ifxCommand", kIfxNames, kCommits, &conditional<&conditionals::ifxCommand>),
    /* 36 */ named("iftrueCommand", kIftrueNames, kCommits, &conditional<&conditionals::iftrueCommand>),
    /* 37 */ named("newboxCommand", kNewboxNames, kCommits, &keepingBlank<&inMode<&layout::newboxArguments>>),
    /* 38 */ named("boxRegisterCommand", kBoxNames, kCommits, &keepingBlank<&inMode<&layout::boxNumber>>),
    /* 39 */ named("setboxCommand", kSetboxNames, kCommits, &keepingBlank<&withParts<&layout::setboxCommand>>),
    /* 40 */ named("fontCommand", kFontNames, kCommits, &keepingBlank<&inMode<&layout::fontArguments>>),
    /* 41 */ named("newarrowCommand", kNewarrowNames, kCommits, &keepingBlank<&inMode<&layout::newarrowArguments>>),
    /* 42 */ named("vskipCommand", kVerticalSkipNames, kCommits, &inMode<&layout::vskipArguments>),
    /* 43 */ named("hspaceCommand", kHorizontalSkipNames, kCommits, &keepingBlank<&inMode<&layout::hspaceArguments>>),
    /* 44 */ named("qbezierCommand", kQbezierNames, kCommits, &withParts<&layout::qbezierCommand>),
    /* 45 */ named("lineCommand", kLineNames, kCommits, &withParts<&layout::lineCommand>),
    /* 46 */ named("circleCommand", kCircleNames, kCommits, &withParts<&layout::circleCommand>),
    /* 47 */ named("makeboxCommand", kMakeboxNames, kCommits, &withParts<&layout::makeboxCommand>),
    /* 48 */ named("frameboxCommand", kFrameboxNames, kCommits, &withParts<&layout::frameboxCommand>),
    /* 49 */ named("raiseboxCommand", kRaiseboxNames, kCommits, &withParts<&layout::raiseboxCommand>),
    /* 50 */ named("resizeboxCommand", kResizeboxNames, kCommits, &withParts<&layout::resizeboxCommand>),
    /* 51 */ named("scaleboxCommand", kScaleboxNames, kCommits, &withParts<&layout::scaleboxCommand>),
    /* 52 */ named("pboxCommand", kPboxNames, kCommits, &withParts<&layout::pboxCommand>),
    /* 53 */ named("parboxCommand", kParboxNames, kCommits, &withParts<&layout::parboxCommand>),
    /* 54 */ named("kernCommand", kKernNames, kCommits, &keepingBlank<&inMode<&layout::kernArguments>>),
    /* 55 */ named("labelCommand", kLabelNames, kCommits, &keepingBlank<&inMode<&layout::labelArguments>>),
    /* 56 */ named("titleformatCommand", kTitleformatNames, kCommits, &keepingBlank<&inMode<&layout::titleformatArguments>>),
    /* 57 */ named("titleformatStarCommand", kTitleformatStarNames, kCommits, &keepingBlank<&inMode<&layout::titleformatStarArguments>>),
    /* 58 */ named("titlespacingCommand", kTitlespacingNames, kCommits, &keepingBlank<&inMode<&layout::titlespacingArguments>>),
    /* 59 */ named("inputCommand", kInputNames, kCommits, &keepingBlank<&inMode<&layout::inputArguments>>),
    /* 60 */ named("tikzstyleCommand", kTikzstyleNames, kCommits, &keepingBlank<&inMode<&layout::tikzstyleArguments>>),
    /* 61 */ tested("textSymbolCommand", EntryTest::TextSymbol, kCommits, &textSymbolCommand),
    /* 62 */ named("charCommand", kCharNames, kCommits, &charCommand),
    /* 63 */ tested("valueCommandFallback", EntryTest::ValueFallback, kCommits, &valueCommandFallback),
    /* 64 */ tested("boxCommandAlternative", EntryTest::BoxNames, kTentative, &withParts<&layout::boxCommandAlternative>),
    /* 65 */ tested("plainCommand", EntryTest::MathMode, kTentative, &plainCommand),
    /* 66 */ tested("tableCommand", EntryTest::Always, kTentative, &tableCommand),
};
static_assert(std::size(kLevels) == 66);

//=== the owner of each keyword ===//

constexpr std::size_t kKeywordCount = [] {
  std::size_t n = 0;
  for (const ChainLevel& level : kLevels) n += level.names.size();
  return n;
}();

struct KeywordOwner {
  TextView name;
  int level;  // from 1
};

// Every keyword with its level, sorted by name, so that one bisection finds
// the only keyword level that can take a name.
constexpr std::array<KeywordOwner, kKeywordCount> kOwners = [] {
  std::array<KeywordOwner, kKeywordCount> owners{};
  std::size_t i = 0;
  for (std::size_t k = 0; k < std::size(kLevels); ++k)
    for (TextView name : kLevels[k].names) owners[i++] = {name, static_cast<int>(k + 1)};
  std::sort(owners.begin(), owners.end(), [](const KeywordOwner& a, const KeywordOwner& b) { return a.name < b.name; });
  return owners;
}();

constexpr bool eachKeywordOnce() {
  for (std::size_t i = 1; i < kOwners.size(); ++i)
    if (kOwners[i - 1].name == kOwners[i].name) return false;
  return true;
}
static_assert(eachKeywordOnce(), "a keyword belongs to one level");

// The levels taken by a test rather than by their names, by number. The
// chain without errors visits them directly; every other level is a names level.
constexpr int kStarredMacroLevel = 1;
constexpr int kTextSymbolLevel = 61;
constexpr int kValueFallbackLevel = 63;
constexpr int kBoxLevel = 64;
constexpr int kMathModeLevel = 65;
constexpr int kAlwaysLevel = 66;
constexpr bool testedLevelsAsNumbered() {
  for (int number = 1; number <= static_cast<int>(std::size(kLevels)); ++number) {
    const EntryTest test = kLevels[number - 1].test;
    const EntryTest expected = number == kStarredMacroLevel    ? EntryTest::StarredMacro
                               : number == kTextSymbolLevel    ? EntryTest::TextSymbol
                               : number == kValueFallbackLevel ? EntryTest::ValueFallback
                               : number == kBoxLevel           ? EntryTest::BoxNames
                               : number == kMathModeLevel      ? EntryTest::MathMode
                               : number == kAlwaysLevel        ? EntryTest::Always
                                                               : EntryTest::Names;
    if (test != expected) return false;
  }
  return true;
}
static_assert(testedLevelsAsNumbered(), "the tested levels stand at their numbers");
static_assert(kLevels[kMathModeLevel - 1].read == &plainCommand && kLevels[kMathModeLevel - 1].tentative,
              "the math-mode level is the plain command, which never fails");

/// The starred call of a user macro: the name less its final '*' names a macro.
bool starredMacroName(const Cursor& afterName, const CommandContext& command) {
  if (command.name.empty() || command.name.back() != U'*') return false;
  const TextView unstarred = command.fullName.view().substr(0, command.fullName.size() - 1);
  return macros::isMacroMeaning(afterName.state.macroState.find(unstarred));
}

bool passes(const ChainLevel& level, int number, const CommandFacts& facts, const Cursor& afterName,
            const CommandContext& command) {
  switch (level.test) {
    case EntryTest::Names: return number == facts.keywordLevel;
    case EntryTest::StarredMacro: return starredMacroName(afterName, command);
    case EntryTest::TextSymbol: return facts.textSymbol;
    case EntryTest::ValueFallback: return takesValueArgument(command, facts);
    case EntryTest::BoxNames: return facts.boxCommand;
    case EntryTest::MathMode: return command.mode == Mode::Math;
    case EntryTest::Always: return true;
  }
  return false;
}

}  // namespace

std::span<const ChainLevel> keywordChain() { return kLevels; }

int keywordLevelOf(TextView name) {
  static const NameIndex<KeywordOwner> index(std::span<const KeywordOwner>(kOwners),
                                             [](const KeywordOwner& o) { return o.name; });
  const KeywordOwner* owner = index.find(name);
  return owner ? owner->level : 0;
}

Reply<const Tex*> commandAlternatives(const Cursor& afterName, Env& env, const CommandContext& command,
                                      ParseError initial) {
  const CommandFacts& facts = factsOf(command);
  ParseError merged = initial;
  // Runs level `number` into `r`; true when its reply decides the command.
  Reply<const Tex*> r;
  const auto decides = [&](int number) {
    const ChainLevel& level = kLevels[number - 1];
    if (!level.read) return false;  // as a failed test; the loop with errors records it
    // The levels after this one may read the groups it read (the last is followed by none).
    ArgumentMemo::Reading reading(env.arguments, number != kAlwaysLevel);
    r = level.read(afterName, env, command);
    if (r.ok) {
      reading.succeeded();
      if (!r.consumed) r.error = env.merge(merged, r.error);
      return true;
    }
    if (r.consumed && !level.tentative) return true;
    reading.failed();
    merged = env.merge(merged, r.error);
    return false;
  };
  if (env.errors.on()) {
    // Every level is visited in chain order, so that the error of each one
    // that does not take the command goes into the merged error.
    const ParseError notTaken = scan::emptyFailure(afterName, env).error;
    for (int number = 1; number <= static_cast<int>(std::size(kLevels)); ++number) {
      const ChainLevel& level = kLevels[number - 1];
      if (!level.read || !passes(level, number, facts, afterName, command)) {
        merged = env.merge(merged, notTaken);
        continue;
      }
      if (decides(number)) return r;
    }
    return fail<const Tex*>(merged, false);
  }
  // Without errors, a level whose test fails has nothing to add: only the
  // levels whose tests pass are run, in the order of the chain. The tests are
  // those of `passes`, asked straight from the facts.
  const int owner = facts.keywordLevel;
  if (onlyPlainCommand(command.mode, facts, command.name)) {
    // Most commands of a formula: no level but the plain command's takes them.
    Reply<const Tex*> plain = plainCommand(afterName, env, command);
    plain.error = env.merge(merged, plain.error);
    return plain;
  }
  if (starredMacroName(afterName, command) && decides(kStarredMacroLevel)) return r;
  if (owner != 0 && owner < kTextSymbolLevel && decides(owner)) return r;
  if (facts.textSymbol && decides(kTextSymbolLevel)) return r;
  if (owner > kTextSymbolLevel && decides(owner)) return r;
  if (takesValueArgument(command, facts) && decides(kValueFallbackLevel)) return r;
  if (facts.boxCommand && decides(kBoxLevel)) return r;
  if (command.mode == Mode::Math && decides(kMathModeLevel)) return r;
  if (decides(kAlwaysLevel)) return r;
  return fail<const Tex*>(merged, false);
}

}  // namespace morvane::dispatch
