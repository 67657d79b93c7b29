#include "definitions/macro_table.hpp"

#include <span>
#include <string>

#include "model/command_names.hpp"
#include "model/compare.hpp"
#include "model/name_index.hpp"
#include "morvane/morvane.hpp"

namespace morvane::definitions {
namespace {

// Kept in the order in which they are listed; membership alone matters.
// clang-format off
constexpr TextView kProtectedCommands[] = {
    U"\\vskip", U"\\wordbreak", U"\\break", U"\\lq", U"\\rq", U"\\char", U"\\ding", U"\\and", U"\\ref",
    U"\\reftext", U"\\interref", U"\\multiref", U"\\pageref", U"\\vref", U"\\eref", U"\\secref", U"\\tt",
    U"\\figref", U"\\mysec", U"\\citeA", U"\\Sec", U"\\autoref", U"\\Autoref", U"\\autoref*", U"\\cref",
    U"\\eqref", U"\\myfig", U"\\liref", U"\\lireftwo", U"\\eqnref", U"\\ineqref", U"\\Liref", U"\\prettyref",
    U"\\object", U"\\objectname", U"\\fullciteA", U"\\myeq", U"\\myapp", U"\\mytable", U"\\Fref", U"\\Eqref",
    U"\\fref", U"\\nocite", U"\\nocite*", U"\\onlinecite", U"\\onlinecite*", U"\\citeauthor", U"\\citeauthor*",
    U"\\cites", U"\\cites*", U"\\citeN", U"\\citeN*", U"\\citen", U"\\citen*", U"\\shortcites",
    U"\\shortcites*", U"\\citeyearNP", U"\\citeyearNP*", U"\\citeANP", U"\\citeANP*", U"\\citeNP", U"\\citeNP*",
    U"\\shortciteN", U"\\shortciteN*", U"\\shortciteNP", U"\\shortciteNP*", U"\\citepalias", U"\\citepalias*",
    U"\\citetalias", U"\\citetalias*", U"\\citep", U"\\citep*", U"\\citet", U"\\citet*", U"\\opencite",
    U"\\opencite*", U"\\cite", U"\\cite*", U"\\citealt", U"\\citealt*", U"\\citealp", U"\\citealp*",
    U"\\newcite", U"\\newcite*", U"\\citeyear", U"\\citeyear*", U"\\citeyearpar", U"\\citeyearpar*",
    U"\\inlinecite", U"\\inlinecite*", U"\\shortcite", U"\\shortcite*", U"\\shortciteA", U"\\noparen",
    U"\\citeaffixed", U"\\citeaffixed*", U"\\citeasnoun", U"\\citeasnoun*", U"\\possessivecite",
    U"\\possessivecite*", U"\\citetext", U"\\citetext*", U"\\citenum", U"\\citenum*", U"\\Citeauthor",
    U"\\Citeauthor*", U"\\Citep", U"\\Citep*", U"\\Citet", U"\\Citet*", U"\\label", U"\\lstdefinelanguage",
    U"\\kwd", U"\\foreignlanguage", U"\\colorbox", U"\\title", U"\\institute", U"\\author", U"\\address",
    U"\\noindent", U"\\subtitle", U"\\abstract", U"\\paragraph", U"\\chapter", U"\\chapter*", U"\\SEC",
    U"\\secput", U"\\textcolor", U"\\section", U"\\section*", U"\\subsection", U"\\subsection*",
    U"\\subsubsection", U"\\subsubsection*", U"\\subsubsubsection", U"\\subsubsubsection*", U"\\mbox",
    U"\\hbox", U"\\vbox", U"\\textit", U"\\textbf", U"\\textrm", U"\\emph", U"\\em", U"\\textsuperscript",
    U"\\textsubscript", U"\\tsub", U"\\tsup", U"\\textnormal", U"\\textsf", U"\\protect", U"\\texttt",
    U"\\textup", U"\\textsl", U"\\textsc", U"\\uppercase", U"\\lowercase", U"\\textmd", U"\\subheading",
    U"\\underline", U"\\text", U"\\newline", U"\\centerline", U"\\leftline", U"\\rightline", U"\\llap",
    U"\\rlap", U"\\clap", U"\\item", U"\\url", U"\\path",
};
// clang-format on
static_assert(std::size(kProtectedCommands) == 171);

// No reader hands updateMacroList another kind of meaning or a name that is not
// a command; reaching this is a fault of the program, not of the document.
// The prefix of the names that \let's markers read (see letSourceItem).
constexpr TextView kLetPrefix = U"\\LET";

constexpr std::string_view kUpdateMacroListFault = "Internal error: updateMacroList met a meaning it cannot store.";

/// The protected names by their hash, for the lookup made at every definition
/// stored, which has the name's hash at hand for the macro table (the table's
/// hash is hashName, which the index is built on).
const NameIndex<TextView>& protectedIndex() {
  static const NameIndex<TextView> index(std::span<const TextView>(kProtectedCommands),
                                         [](TextView name) { return name; });
  return index;
}

/// isProtectedCommand with `hash` = hashName(name).
bool isProtectedCommand(TextView name, std::uint64_t hash) {
  return protectedIndex().findIndex(name, hash) != NameIndex<TextView>::kNone;
}

/// updateMacroList with `hash` = hashName of the name defined, and `hashed` a
/// code list of the meaning whose items' hash is known.
TexState updateMacroList(const Tex* meaning, const TexState& state, Arena& arena, const Text& key, std::uint64_t hash,
                         const KnownItems& hashed) {
  if (meaning->kind != TexKind::Registry && isProtectedCommand(key.view(), hash)) return state;
  return state.withMacro(key, hash, meaning, meaningHash(*meaning, hashed), arena);
}

/// The name node of a meaning, or nullptr for a kind that has none.
const Tex* nameNodeOf(const Tex& meaning) {
  switch (meaning.kind) {
    case TexKind::NewCommand:
      return meaning.as<TexNewCommand>().macroName;
    case TexKind::Def:
      return meaning.as<TexDef>().macroName;
    case TexKind::Registry:
      return meaning.as<TexRegistry>().registerName;
    default:
      return nullptr;
  }
}

}  // namespace

std::span<const TextView> protectedCommands() { return kProtectedCommands; }

bool isProtectedCommand(TextView name) { return isProtectedCommand(name, hashName(name)); }

TexState updateMacroList(const Tex* meaning, const TexState& state, Arena& arena) {
  const Tex* name = meaning ? nameNodeOf(*meaning) : nullptr;
  if (!name || name->kind != TexKind::Command) throw Fatal(std::string(kUpdateMacroListFault));
  const Text key = name->as<TexCommand>().commandName;
  return updateMacroList(meaning, state, arena, key, hashName(key.view()), KnownItems{});
}

TexState storeDefinition(const TexState& before, Env& env, const Tex* meaning, const KnownItems& hashed) {
  const bool environment = meaning && meaning->kind == TexKind::NewEnvironment;
  const Tex* name = meaning && !environment ? nameNodeOf(*meaning) : nullptr;
  if (!environment && (!name || name->kind != TexKind::Command)) throw Fatal(std::string(kUpdateMacroListFault));
  const Text key = environment ? meaning->as<TexNewEnvironment>().environmentName : name->as<TexCommand>().commandName;
  if (!environment && key.view().starts_with(kLetPrefix)) env.letPrefixedMeaning = true;
  // The name's hash, worked out once for the lookups, the protected names and
  // the insertion (the tables order their keys by hashName); a name read from
  // the input has it in its record.
  const CommandName* record = environment ? nullptr : name->as<TexCommand>().nameRecord;
  const std::uint64_t hash = record ? record->hash : hashName(key.view());
  // A meaning equal to the current one but for where it was read changes nothing.
  const PersistentMap& table = environment ? before.environmentState : before.macroState;
  const Tex* current = table.find(key.view(), hash);
  if (current && sameMeaning(*current, *meaning)) return before;
  // A definition read again makes the state it made before (see DefinitionCache).
  if (const TexState* known = env.definitions.find(before, key.view(), hash, *meaning)) return *known;
  const TexState after =
      env.definitions.canonical(environment ? before.withEnvironment(key, meaning, env.arena)
                                            : updateMacroList(meaning, before, env.arena, key, hash, hashed));
  env.definitions.record(before, key.view(), hash, meaning, after);
  return after;
}

Reply<const Tex*> storeMeaning(const Cursor& at, Env& env, const Tex* meaning, const Tex* result,
                               const KnownItems& hashed) {
  const Cursor next{at.input, storeDefinition(at.state, env, meaning, hashed)};
  return succeed(next, result, false, env.noError(next));
}

}  // namespace morvane::definitions
