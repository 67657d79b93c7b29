// The renderer's named commands, in their families and in the two runs
// they are tested in, constant and worked out when the program is built.
// The lookups are in command_names.hpp.
#pragma once

#include <array>
#include <iterator>
#include <span>

#include "render/command_names.hpp"
#include "render/name_table.hpp"
#include "render/vocabulary.hpp"

namespace morvane::render::tables {

using enum CommandRule;

//=== the command families, each in ascending order of character codes ===//

// clang-format off
inline constexpr TextView kCitationCommandNames[] = {
    U"\\Autocite", U"\\Autocite*", U"\\Citeauthor", U"\\Citeauthor*", U"\\Citep", U"\\Citep*", U"\\Citet",
    U"\\Citet*", U"\\Parencite", U"\\Parencite*", U"\\Smartcite", U"\\Smartcite*", U"\\Textcite",
    U"\\Textcite*", U"\\autocite", U"\\autocite*", U"\\cite", U"\\cite*", U"\\citeA", U"\\citeANP",
    U"\\citeANP*", U"\\citeN", U"\\citeN*", U"\\citeNP", U"\\citeNP*", U"\\citeaffixed", U"\\citeaffixed*",
    U"\\citealp", U"\\citealp*", U"\\citealt", U"\\citealt*", U"\\citeasnoun", U"\\citeasnoun*",
    U"\\citeauthor", U"\\citeauthor*", U"\\citen", U"\\citen*", U"\\citenum", U"\\citenum*", U"\\citep",
    U"\\citep*", U"\\citepalias", U"\\citepalias*", U"\\cites", U"\\cites*", U"\\citet", U"\\citet*",
    U"\\citetalias", U"\\citetalias*", U"\\citetext", U"\\citetext*", U"\\citetitle", U"\\citetitle*",
    U"\\citeurl", U"\\citeurl*", U"\\citeyear", U"\\citeyear*", U"\\citeyearNP", U"\\citeyearNP*",
    U"\\citeyearpar", U"\\citeyearpar*", U"\\footcite", U"\\footcite*", U"\\fullcite", U"\\fullcite*",
    U"\\fullciteA", U"\\inlinecite", U"\\inlinecite*", U"\\newcite", U"\\newcite*", U"\\noparen",
    U"\\onlinecite", U"\\onlinecite*", U"\\opencite", U"\\opencite*", U"\\parencite", U"\\parencite*",
    U"\\possessivecite", U"\\possessivecite*", U"\\shortcite", U"\\shortcite*", U"\\shortciteA",
    U"\\shortciteN", U"\\shortciteN*", U"\\shortciteNP", U"\\shortciteNP*", U"\\shortcites", U"\\shortcites*",
    U"\\smartcite", U"\\smartcite*", U"\\supercite", U"\\supercite*", U"\\textcite", U"\\textcite*",
};
// clang-format on
static_assert(std::size(kCitationCommandNames) == 94);

// clang-format off
inline constexpr TextView kReferenceCommandNames[] = {
    U"\\Autoref", U"\\Cpageref", U"\\Cref", U"\\Crefrange", U"\\Eqref", U"\\Fref", U"\\Liref", U"\\Sec",
    U"\\Vref", U"\\autoref", U"\\autoref*", U"\\cpageref", U"\\cpagerefrange", U"\\cref", U"\\crefrange",
    U"\\eqnref", U"\\eqref", U"\\eref", U"\\figref", U"\\fref", U"\\hyperref", U"\\ineqref", U"\\interref",
    U"\\labelcref", U"\\lcnamecref", U"\\liref", U"\\lireftwo", U"\\multiref", U"\\myapp", U"\\myeq",
    U"\\myfig", U"\\mysec", U"\\mytable", U"\\nameCref", U"\\namecref", U"\\nameref", U"\\object",
    U"\\objectname", U"\\pageref", U"\\prettyref", U"\\ref", U"\\reftext", U"\\secref", U"\\vref",
};
// clang-format on
static_assert(std::size(kReferenceCommandNames) == 44);

// The accents first (they belong to run 1), then the rest. The accents that
// Latin-1 holds on some letters put themselves on a lone letter. The boxes beside
// `\mbox`, `\hbox` and `\vbox` keep their text group as their argument, so
// they print it too.
// clang-format off
inline constexpr TextView kArgumentTextCommandNames[] = {
    U"\\\"", U"\\'", U"\\.", U"\\=", U"\\H", U"\\^", U"\\`", U"\\b", U"\\c", U"\\d", U"\\k",
    U"\\t", U"\\u", U"\\v", U"\\~",
    U"\\ACMV", U"\\LONG", U"\\PAPER", U"\\SHORT", U"\\ac", U"\\acp", U"\\boxed", U"\\char",
    U"\\clap", U"\\colorbox", U"\\dashuline", U"\\defn", U"\\dotuline", U"\\doublebox", U"\\em",
    U"\\emph", U"\\enquote", U"\\enquote*", U"\\fbox", U"\\framebox", U"\\hbox", U"\\iffalse", U"\\iftrue",
    U"\\llap", U"\\lowercase", U"\\mbox", U"\\ovalbox", U"\\protect", U"\\raisebox", U"\\reflectbox",
    U"\\rlap", U"\\scalebox", U"\\shadowbox", U"\\sout", U"\\splittextbox",
    U"\\stopririzovibox", U"\\subheading", U"\\text", U"\\textbf", U"\\textcolor",
    U"\\textipa", U"\\textit", U"\\textlf", U"\\textmd", U"\\textnormal", U"\\textrm",
    U"\\textsc", U"\\textsf", U"\\textsl", U"\\textsubscript", U"\\textsuperscript",
    U"\\texttt", U"\\textup", U"\\tsub", U"\\tsup", U"\\uline", U"\\underline", U"\\uppercase",
    U"\\uuline", U"\\uwave", U"\\vbox", U"\\vtop", U"\\xout",
};
// clang-format on
static_assert(std::size(kArgumentTextCommandNames) == 78);

// A link prints its text, the last of its arguments, and not its target.
inline constexpr NamedCommand kOwnArgumentCommands[] = {
    {U"\\xch", FirstArgument, U""},
    {U"\\href", LastArgument, U""},
    {U"\\hyperlink", LastArgument, U""},
};

// The entries stand by what they print: the first seven have an empty text, so these commands
// leave no text of their own, then come blanks, line feeds, marks and placeholder words. This
// order has no effect, since kAllNamedCommands sorts the families together. U"\\\n" is a backslash
// followed by a real line feed, two characters, while U"\\\\" is two backslashes.
inline constexpr NamedCommand kFixedTextCommands[] = {
    {U"\\-", FixedText, U""},
    {U"\\wordbreak", FixedText, U""},
    {U"\\kwd", FixedText, U""},
    {U"\\label", FixedText, U""},
    {U"\\lstdefinelanguage", FixedText, U""},
    {U"\\nocite", FixedText, U""},
    {U"\\nocite*", FixedText, U""},
    {U"\\\n", FixedText, U" "},
    {U"\\,", FixedText, U" "},
    {U"\\/", FixedText, U" "},
    {U"\\;", FixedText, U" "},
    {U"\\\\", FixedText, U"\n"},
    {U"\\break", FixedText, U"\n"},
    {U"\\vskip", FixedText, U"\n"},
    {U"\\lq", FixedText, U"'"},
    {U"\\rq", FixedText, U"'"},
    {U"\\and", FixedText, U"&"},
    {U"\\TeX", TextThenArguments, U"TeX"},
    {U"\\LaTeX", TextThenArguments, U"LaTeX"},
    {U"\\chemfig", FixedText, U"_CHEMFIG_"},
    {U"\\gnumber", FixedText, U"_GRANTNUMBER_"},
    {U"\\gsponsor", FixedText, U"_GRANTSPONSOR_"},
    {U"\\kaka", FixedText, U"_UCHAR_"},
};
static_assert(std::size(kFixedTextCommands) == 23);

// Names are matched whole, so a starred form needs an entry of its own: `\section*` is not found
// through `\section`. The text field is filled just for the three TitlePageData commands, whose
// placeholder begins with its own line feed; the other rules here carry an empty text.
inline constexpr NamedCommand kLineCommands[] = {
    {U"\\section", Heading, U""},
    {U"\\section*", Heading, U""},
    {U"\\subsection", Heading, U""},
    {U"\\subsection*", Heading, U""},
    {U"\\subsubsection", Heading, U""},
    {U"\\subsubsection*", Heading, U""},
    {U"\\subsubsubsection", Heading, U""},
    {U"\\subsubsubsection*", Heading, U""},
    {U"\\secput", Heading, U""},
    {U"\\title", Heading, U""},
    {U"\\SEC", FirstArgumentLine, U""},
    {U"\\abstract", ArgumentsLine, U""},
    {U"\\chapter", ArgumentsLine, U""},
    {U"\\chapter*", ArgumentsLine, U""},
    {U"\\eenumsentence", ArgumentsLine, U""},
    {U"\\enumsentence", ArgumentsLine, U""},
    {U"\\subtitle", ArgumentsLine, U""},
    {U"\\noindent", LineThenArguments, U""},
    {U"\\paragraph", LineThenArguments, U""},
    {U"\\address", TitlePageData, U"\n_ADDRESS_"},
    {U"\\author", TitlePageData, U"\n_AUTHOR_"},
    {U"\\institute", TitlePageData, U"\n_INSTITUTE_"},
    {U"\\centerline", LineLayout, U""},
    {U"\\leftline", LineLayout, U""},
    {U"\\newline", LineLayout, U""},
    {U"\\rightline", LineLayout, U""},
    {U"\\item", Item, U""},
};
static_assert(std::size(kLineCommands) == 27);

// The rule alone tells these apart, as the text field is empty throughout.
inline constexpr NamedCommand kUrlLanguageDingCommands[] = {
    {U"\\url", Url, U""},
    {U"\\path", Url, U""},
    {U"\\foreignlanguage", ForeignLanguage, U""},
    {U"\\ding", Ding, U""},
};

//=== the two runs ===//

// Run 1 in its order of testing.
inline constexpr TextView kRunOneNames[] = {
    U"\\\n", U"\\\"", U"\\'",     U"\\,", U"\\-", U"\\.", U"\\/", U"\\;", U"\\=", U"\\H",     U"\\\\",        U"\\^",
    U"\\`",  U"\\b",  U"\\break", U"\\c", U"\\d", U"\\k", U"\\t", U"\\u", U"\\v", U"\\vskip", U"\\wordbreak", U"\\~",
};

// The sum is the exact size of kAllNamedCommands, so a new family must be added both here and in
// the lambda that fills that array. A sum too small makes the fill write past the end, which a
// constant expression may not do, and the build stops.
inline constexpr std::size_t kNamedCount = std::size(kCitationCommandNames) + std::size(kReferenceCommandNames) +
                                           std::size(kArgumentTextCommandNames) + std::size(kOwnArgumentCommands) +
                                           std::size(kFixedTextCommands) + std::size(kLineCommands) +
                                           std::size(kUrlLanguageDingCommands);
// 94 + 44 + 78 + 3 + 23 + 27 + 4 = 273. Adding or dropping a command means changing this number,
// the count asserted for its family where there is one, and the size asserted for run 2.
static_assert(kNamedCount == 273);
inline constexpr std::size_t kRunOneCount = std::size(kRunOneNames);
// The subtraction is right only when each run-1 name is different and stands in exactly one
// family; the checks below make sure of both.
inline constexpr std::size_t kRunTwoCount = kNamedCount - kRunOneCount;

// Merges the seven families into one table of full entries. The three families that are bare names
// get their rule and text here, while the other four already carry theirs.
inline constexpr auto kAllNamedCommands = [] {
  std::array<NamedCommand, kNamedCount> all{};
  std::size_t n = 0;
  // Citations differ in name only: `\citep` becomes {`\citep`, FixedText, `_CITE_`}, and so does
  // each of the other 93.
  for (TextView name : kCitationCommandNames) all[n++] = {name, FixedText, U"_CITE_"};
  for (TextView name : kReferenceCommandNames) all[n++] = {name, FixedText, U"_REF_"};
  for (TextView name : kArgumentTextCommandNames) {
    // name[1] is the character after the backslash. The length test comes first so that a longer
    // name is not judged by its first letter: `\textbf` has a `t` there, as `\t` has, but is seven
    // characters long and becomes ArgumentText. A two-character name whose character is not in
    // kPrecomposingAccents becomes ArgumentText too.
    const bool accent = name.size() == 2 && kPrecomposingAccents.find(name[1]) != TextView::npos;
    all[n++] = {name, accent ? Accent : ArgumentText, U""};
  }
  // The four arrays differ in length and so in type; viewing each as a span gives the braced list
  // one element type to loop over.
  for (std::span<const NamedCommand> family :
       {std::span<const NamedCommand>(kOwnArgumentCommands), std::span<const NamedCommand>(kFixedTextCommands),
        std::span<const NamedCommand>(kLineCommands), std::span<const NamedCommand>(kUrlLanguageDingCommands)})
    for (const NamedCommand& command : family) all[n++] = command;
  // Sorting brings equal names side by side for the check below, and lets kRunTwo come out in
  // order by plain filtering.
  return sortedByName(all);
}();
// A name put in two families would give two entries with possibly different rules, and which one a
// lookup met would depend on the sort. Here it stops the build instead.
static_assert(strictlyAscending(std::span<const NamedCommand>(kAllNamedCommands)),
              "the renderer's command names are all different");

// Compares whole names, so `\v` in run 1 does not draw `\vref` or `\vbox` out of run 2.
inline constexpr bool inRunOne(TextView name) {
  for (TextView one : kRunOneNames)
    if (one == name) return true;
  return false;
}

// Each entry goes to the place its name has in kRunOneNames, so the run keeps the order written
// there. A name found in no family leaves its place with the default entry, which the check on
// empty names below looks for.
inline constexpr auto kRunOne = [] {
  std::array<NamedCommand, kRunOneCount> run{};
  for (std::size_t i = 0; i < kRunOneCount; ++i)
    for (const NamedCommand& command : kAllNamedCommands)
      if (command.name == kRunOneNames[i]) run[i] = command;
  return run;
}();
// Takes what run 1 leaves, in the ascending order of kAllNamedCommands, which the bisection in
// name_facts.cpp relies on. If kRunOneNames held a repeated or unknown name, kRunTwoCount would be
// 248 with 249 commands left to place, and the write past the end would fail the build.
inline constexpr auto kRunTwo = [] {
  std::array<NamedCommand, kRunTwoCount> run{};
  std::size_t n = 0;
  for (const NamedCommand& command : kAllNamedCommands)
    if (!inRunOne(command.name)) run[n++] = command;
  return run;
}();

static_assert([] {
  for (const NamedCommand& command : kRunOne)
    if (command.name.empty()) return false;  // a run-1 name that no family renders
  return true;
}());
// Because kRunOne copies the order of kRunOneNames, a new name must be inserted there at its
// sorted place. A name that begins another comes before it: `\b`, `\break`, `\c`. Repeated names
// fail here as well.
static_assert(strictlyAscending(std::span<const NamedCommand>(kRunOne)), "run 1 is tested in code order");
// 273 named commands less the 24 of run 1.
static_assert(kRunTwoCount == 249);
// A command of a backslash and one character must therefore be listed in kRunOneNames as well as
// in its family. Run 1 now holds 21 of these, the 15 accents and six from kFixedTextCommands,
// besides the longer `\break`, `\vskip` and `\wordbreak`.
static_assert(
    [] {
      for (const NamedCommand& command : kRunTwo)
        if (command.name.size() < 3) return false;
      return true;
    }(),
    "the two-character rule never meets a name of run 2");

}  // namespace morvane::render::tables
