/*
 * Answers, for a command name written without its backslash, how many options and how many
 * arguments are listed for it. The two counts come from separate tables, each joined at compile
 * time from hand-written named rows and the shared control symbols, the argument table also taking
 * the conditional markers. A sorted copy of each table is checked for repeated names and given
 * precomputed hash slots. The two lookup functions search an index over that copy, while the two
 * span functions hand out the joined tables in their written order.
 */
#include "dispatch/argument_counts.hpp"

#include <algorithm>
#include <array>

#include "model/name_index.hpp"

namespace morvane::dispatch {
namespace {

// The control symbols, each with count 0 in both tables.
constexpr std::array<TextView, 22> kOneCharacterNames{U",", U".", U";", U":", U"!", U"#", U"$", U"%", U"&", U"-", U"_",
                                                      U"+", U"=", U"*", U"?", U"/", U"<", U">", U"~", U"`", U"{", U"}"};

// Puts the rows of `b` after those of `a`, keeping both orders. The result's size is part of its
// type, so a third table is added by nesting calls.
template <std::size_t N, std::size_t M>
constexpr std::array<ArgumentCount, N + M> join(const std::array<ArgumentCount, N>& a,
                                                const std::array<ArgumentCount, M>& b) {
  std::array<ArgumentCount, N + M> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = a[i];
  for (std::size_t i = 0; i < M; ++i) out[N + i] = b[i];
  return out;
}

constexpr std::array<ArgumentCount, kOneCharacterNames.size()> kOneCharacterRows = [] {
  std::array<ArgumentCount, kOneCharacterNames.size()> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {kOneCharacterNames[i], 0};
  return rows;
}();

// clang-format off
constexpr std::array<ArgumentCount, 60> kNamedOptionCounts{{
    {U"lstinline", 1}, {U"title", 1}, {U"tsub", 1}, {U"tsup", 1}, {U"object", 1}, {U"color", 1},
    {U"objectname", 1}, {U"section", 1}, {U"section*", 1}, {U"subsection", 1}, {U"subsection*", 1},
    {U"subsubsection", 1}, {U"subsubsection*", 1}, {U"subsubsubsection", 1}, {U"subsubsubsection*", 1},
    {U"hyperref", 1},
    {U"noindent", 0}, {U"bf", 0}, {U"rm", 0}, {U"it", 0}, {U"allowdisplaybreaks", 0}, {U"maketitle", 0},
    {U"chemfig", 0}, {U"textnormal", 0}, {U"normalfont", 0}, {U"emph", 0}, {U"em", 0}, {U"textrm", 0},
    {U"rmfamily", 0}, {U"textsf", 0}, {U"sffamily", 0}, {U"texttt", 0}, {U"ttfamily", 0}, {U"textup", 0},
    {U"upshape", 0}, {U"itshape", 0}, {U"textsl", 0}, {U"slshape", 0}, {U"textsc", 0}, {U"scshape", 0},
    {U"uppercase", 0}, {U"lowercase", 0}, {U"bfseries", 0}, {U"textmd", 0}, {U"mdseries", 0}, {U"textlf", 0},
    {U"lfseries", 0}, {U"normalem", 0}, {U"uline", 0}, {U"uwave", 0}, {U"sout", 0}, {U"xout", 0},
    {U"dotuline", 0}, {U"dashuline", 0}, {U"uuline", 0}, {U"nameref", 0}, {U"labelcref", 0}, {U"cpageref", 0},
    {U"crefrange", 0}, {U"cpagerefrange", 0},
}};

// A row here is independent of the option table, so a name with both kinds of count needs a row in
// each: lstinline has 1 option and 0 arguments, crefrange 0 options and 2 arguments. The written
// size must follow the rows: with too few rows the array is filled up with empty names of count 0.
constexpr std::array<ArgumentCount, 70> kNamedArgumentCounts{{
    {U"settowidth", 2}, {U"settoheight", 2}, {U"settodepth", 2}, {U"crefrange", 2},
    {U"textit", 1}, {U"mathit", 1}, {U"mathrm", 1}, {U"textbf", 1}, {U"tsub", 1}, {U"tsup", 1}, {U"title", 1},
    {U"lstset", 1}, {U"object", 1}, {U"objectname", 1}, {U"color", 1}, {U"section", 1}, {U"section*", 1},
    {U"subsection", 1}, {U"subsection*", 1}, {U"subsubsection", 1}, {U"subsubsection*", 1},
    {U"subsubsubsection", 1}, {U"subsubsubsection*", 1}, {U"centerline", 1}, {U"textnormal", 1}, {U"emph", 1},
    {U"textrm", 1}, {U"textsf", 1}, {U"texttt", 1}, {U"textup", 1}, {U"textsl", 1}, {U"textsc", 1},
    {U"uppercase", 1}, {U"lowercase", 1}, {U"textmd", 1}, {U"textlf", 1}, {U"uline", 1}, {U"uwave", 1},
    {U"sout", 1}, {U"xout", 1}, {U"dotuline", 1}, {U"dashuline", 1}, {U"uuline", 1}, {U"chemfig", 1},
    {U"nameref", 1}, {U"labelcref", 1}, {U"cpageref", 1}, {U"cpagerefrange", 1}, {U"hyperref", 1},
    {U"lstinline", 0}, {U"columnwidth", 0}, {U"bf", 0}, {U"rm", 0}, {U"it", 0}, {U"noindent", 0},
    {U"maketitle", 0}, {U"allowdisplaybreaks", 0}, {U"normalfont", 0}, {U"em", 0}, {U"rmfamily", 0},
    {U"sffamily", 0}, {U"ttfamily", 0}, {U"upshape", 0}, {U"itshape", 0}, {U"slshape", 0}, {U"scshape", 0},
    {U"bfseries", 0}, {U"mdseries", 0}, {U"lfseries", 0}, {U"normalem", 0},
}};
// clang-format on

// The markers of the conditionals take nothing, so that "\else", "\fi" and
// "\or" stay bare commands whatever follows them and the branches keep their text.
constexpr std::array<ArgumentCount, 3> kConditionalMarkers{{{U"else", 0}, {U"fi", 0}, {U"or", 0}}};

constexpr auto kOptionCounts = join(kNamedOptionCounts, kOneCharacterRows);
// 70 named rows and 22 symbols make 92, and the 3 markers make 95. The markers are joined only
// here, so the option lookup of "else" yields nullopt, not 0.
constexpr auto kArgumentCounts = join(join(kNamedArgumentCounts, kOneCharacterRows), kConditionalMarkers);
// These sums check the declared array sizes, 60 + 22 here, and not how many rows were really
// written.
static_assert(kOptionCounts.size() == 82);
static_assert(kArgumentCounts.size() == 95);

// Takes the table by value, so the sort works on a copy. Names compare by code unit, a prefix
// first: "section" comes before "section*".
template <std::size_t N>
constexpr std::array<ArgumentCount, N> byName(std::array<ArgumentCount, N> table) {
  std::sort(table.begin(), table.end(), [](const ArgumentCount& a, const ArgumentCount& b) { return a.name < b.name; });
  return table;
}

// Compares neighbours only, so the table must already be sorted for equal names to meet.
template <std::size_t N>
constexpr bool allDifferent(const std::array<ArgumentCount, N>& sorted) {
  for (std::size_t i = 1; i < N; ++i)
    if (sorted[i - 1].name == sorted[i].name) return false;
  return true;
}

// Sorted copies, for lookups by bisection; the tables above keep their order.
constexpr auto kOptionCountsByName = byName(kOptionCounts);
constexpr auto kArgumentCountsByName = byName(kArgumentCounts);
// A name added twice, even with the same count, stops the build here, so no lookup has to choose
// between two rows.
static_assert(allDifferent(kOptionCountsByName), "no name twice");
static_assert(allDifferent(kArgumentCountsByName), "no name twice");

/// The slots of hashed indexes of the tables, worked out when the program is
/// built: both are asked about every command.
template <std::size_t N>
constexpr auto slotsOf(const std::array<ArgumentCount, N>& table) {
  return builtSlots(table, [](const ArgumentCount& e) { return e.name; });
}
constexpr auto kOptionCountSlots = slotsOf(kOptionCountsByName);
constexpr auto kArgumentCountSlots = slotsOf(kArgumentCountsByName);

// `slots` must be those worked out from this same `table`. Spans own nothing, and the arrays
// passed here are constants that last as long as the program.
template <std::size_t N, std::size_t S>
NameIndex<ArgumentCount> indexOf(const std::array<ArgumentCount, N>& table,
                                 const std::array<NameIndex<ArgumentCount>::Slot, S>& slots) {
  return NameIndex<ArgumentCount>(std::span<const ArgumentCount>(table),
                                  std::span<const NameIndex<ArgumentCount>::Slot>(slots));
}

// nullopt means the name has no row, which differs from a listed count of 0: "columnwidth" gives 0
// as an argument count but nullopt as an option count.
std::optional<int> countOf(const NameIndex<ArgumentCount>& index, TextView name) {
  const ArgumentCount* entry = index.find(name);
  if (entry == nullptr) return std::nullopt;
  return entry->count;
}

}  // namespace

std::span<const ArgumentCount> commandOptionCounts() { return kOptionCounts; }
std::span<const ArgumentCount> commandArgumentCounts() { return kArgumentCounts; }

// The index is made on the first call and kept for later ones. The name must match exactly, star
// included.
std::optional<int> commandOptionCount(TextView name) {
  static const auto index = indexOf(kOptionCountsByName, kOptionCountSlots);
  return countOf(index, name);
}
std::optional<int> commandArgumentCount(TextView name) {
  static const auto index = indexOf(kArgumentCountsByName, kArgumentCountSlots);
  return countOf(index, name);
}

}  // namespace morvane::dispatch
