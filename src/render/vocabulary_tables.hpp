// The renderer's tables of command names that its name facts join: the text
// symbols, the font switches and the math commands, constant and worked out
// when the program is built. The lookups are in vocabulary.hpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "render/name_table.hpp"
#include "render/vocabulary.hpp"

namespace morvane::render::tables {

//=== text symbols ===//

// In list order; "textcopyright" comes twice with the same value.
// clang-format off
inline constexpr TextSymbol kTextSymbolPairs[] = {
    {U"textasciicircum", U"^"},           {U"textless", U"<"},
    {U"textasciitilde", U"~"},            {U"textordfeminine", U"\u00AA"},
    {U"textasteriskcentered", U"*"},      {U"textordmasculine", U"\u00BA"},
    {U"textbackslash", U"\\"},            {U"textparagraph", U"\u00B6"},
    {U"textbar", U"|"},                   {U"textperiodcentered", U"\u00B7"},
    {U"textbraceleft", U"{"},             {U"textquestiondown", U"\u00BF"},
    {U"textbraceright", U"}"},            {U"textquotedblleft", U"\u201C"},
    {U"textbullet", U"\u2022"},           {U"textquotedblright", U"\u201D"},
    {U"textcopyright", U"\u00A9"},        {U"textquoteleft", U"\u2018"},
    {U"textdagger", U"\u2020"},           {U"textquoteright", U"\u2019"},
    {U"textdaggerdbl", U"\u2021"},        {U"textregistered", U"\u00AE"},
    {U"textdollar", U"$"},                {U"textsection", U"\u00A7"},
    {U"textellipsis", U"\u2026"},         {U"textsterling", U"\u00A3"},
    {U"textemdash", U"\u2014"},           {U"texttrademark", U"\u2122"},
    {U"textendash", U"\u2013"},           {U"textunderscore", U"_"},
    {U"textexclamdown", U"\u00A1"},       {U"textvisiblespace", U"\u2423"},
    {U"textgreater", U">"},               {U"_", U"_"},
    {U"ddag", U"\u2021"},                 {U"P", U"\u00B6"},
    {U"copyright", U"\u00A9"},            {U"S", U"\u00A7"},
    {U"dag", U"\u2020"},                  {U"pounds", U"\u00A3"},
    {U"aa", U"\u00E5"},                   {U"DH", U"\u00D0"},
    {U"L", U"\u0141"},                    {U"o", U"\u00F8"},
    {U"ss", U"\u00DF"},                   {U"AA", U"\u00C5"},
    {U"dh", U"\u00F0"},                   {U"l", U"\u0142"},
    {U"O", U"\u00D8"},                    {U"SS", U"SS"},
    {U"AE", U"\u00C6"},                   {U"DJ", U"\u0110"},
    {U"NG", U"\u014A"},                   {U"OE", U"\u0152"},
    {U"TH", U"\u00DE"},                   {U"ae", U"\u00E6"},
    {U"dj", U"\u0111"},                   {U"ng", U"\u014B"},
    {U"oe", U"\u0153"},                   {U"th", U"\u00FE"},
    {U"euro", U"\u20AC"},                 {U"textbaht", U"\u0E3F"},
    {U"textguarani", U"\u20B2"},          {U"textwon", U"\u20A9"},
    {U"textcent", U"\u00A2"},             {U"textlira", U"\u20A4"},
    {U"textyen", U"\u00A5"},              {U"textdong", U"\u20AB"},
    {U"textnaira", U"\u20A6"},            {U"textcolonmonetary", U"\u20A1"},
    {U"texteuro", U"\u20AC"},             {U"textpeso", U"\u20B1"},
    {U"textcurrency", U"\u00A4"},         {U"-", U""},
    {U"#", U"#"},                         {U"dagger", U"\u2020"},
    {U"ddagger", U"\u2021"},              {U"endguillemets", U"\u00BB"},
    {U"guillemotright", U"\u00BB"},       {U"fg", U"\u00BB"},
    {U"guillemets", U"\u00AB"},           {U"guillemotleft", U"\u00AB"},
    {U"ieme", U"e"},                      {U"iemes", U"es"},
    {U"ier", U"er"},                      {U"iers", U"ers"},
    {U"iere", U"re"},                     {U"ieres", U"res"},
    {U"No", U"N\u00B0"},                  {U"no", U"n\u00B0"},
    {U"Numero", U"N\u00B0"},              {U"numero", U"n\u00B0"},
    {U"og", U"\u00AB"},                   {U"slash", U"/"},
    {U"textnospace", U""},                {U"!", U""},
    {U",", U" "},                         {U"$", U"$"},
    {U"%", U"%"},                         {U"&", U"&"},
    {U"dots", U"\u2026"},                 {U"flat", U"\u266D"},
    {U"i", U"\u0131"},                    {U"j", U"j"},
    {U"ldots", U"\u2026"},                {U"quad", U" "},
    {U"qquad", U" "},                     {U"sharp", U"\u266F"},
    {U"}", U"}"},                         {U"{", U"{"},
    {U"nobreakspace", U" "},              {U"textdiv", U"\u00F7"},
    {U"texttimes", U"\u00D7"},            {U"textbrokenbar", U"\u00A6"},
    {U"textasciidieresis", U"\u00A8"},    {U"textcopyright", U"\u00A9"},
    {U"textlnot", U"\u00AC"},             {U"textasciimacron", U"\u00AF"},
    {U"textdegree", U"\u00B0"},           {U"textpm", U"\u00B1"},
    {U"texttwosuperior", U"\u00B2"},      {U"textthreesuperior", U"\u00B3"},
    {U"textasciiacute", U"\u00B4"},       {U"textmu", U"\u00B5"},
    {U"textpilcrow", U"\u00B6"},          {U"textasciicedilla", U"a"},
    {U"textonesuperior", U"\u00B9"},      {U"textonequarter", U"\u00BC"},
    {U"textonehalf", U"\u00BD"},          {U"textthreequarters", U"\u00BE"},
    {U"textbardbl", U"\u2016"},           {U"textperthousand", U"\u2030"},
    {U"textacutedbl", U"\u2033"},         {U"textreferencemark", U"\u203B"},
    {U"textinterrobang", U"\u203D"},      {U"textfractionsolidus", U"\u2044"},
    {U"textfrenchfranc", U"\u20A3"},      {U"textnumero", U"\u2116"},
    {U"textcircledP", U"\u2117"},         {U"textohm", U"\u2126"},
    {U"textestimated", U"\u212E"},        {U"textleftarrow", U"\u2190"},
    {U"textuparrow", U"\u2191"},          {U"textrightarrow", U"\u2192"},
    {U"textdownarrow", U"\u2193"},        {U"textsurd", U"\u221A"},
    {U"textopenbullet", U"\u25E6"},       {U"textbigcircle", U"\u25EF"},
    {U"textmusicalnote", U"\u266A"},      {U"textlangle", U"\u3008"},
    {U"textrangle", U"\u3009"},           {U"texttwelveudash", U"\u2014"},
    {U"textthreequartersemdash", U"\u2014"}, {U"textquotesingle", U"'"},
    {U"textflorin", U"\u0192"},           {U"postbox", U"#"},
    {U"Postbox", U"#"},                   {U"boxvoid", U"\u25A1"},
    {U"boxtriangleup", U"\u25A1"},        {U"boxcirc", U"\u25A1"},
    {U"boxplus", U"\u25A1"},              {U"boxempty", U"\u25A1"},
};
// clang-format on
static_assert(std::size(kTextSymbolPairs) == 162);

// Counts the names in `pairs` by counting first occurrences: a pair adds one only if no earlier
// pair has its name. An empty span gives 0. The work grows with the square of the length, which is
// acceptable because the result is needed only as a compile-time constant, to size the array
// below.
inline constexpr std::size_t distinctNames(std::span<const TextSymbol> pairs) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    bool seen = false;
    // Looks only at earlier pairs and stops at the first match. For the second "textcopyright" the
    // match is the earlier one, so `seen` becomes true and the pair is not counted; the first one
    // finds nothing before it and is.
    for (std::size_t j = 0; j < i && !seen; ++j) seen = pairs[j].name == pairs[i].name;
    if (!seen) ++count;
  }
  return count;
}
// `kTextSymbols` is an array with this many elements, so the count has to be known before the map
// is filled.
inline constexpr std::size_t kTextSymbolCount = distinctNames(kTextSymbolPairs);
// One less than the 162 pairs, for the repeated "textcopyright". Adding a pair with a new name
// raises both asserted numbers; adding one more pair under a name already listed raises only the
// number of pairs, and its text then wins over the earlier one.
static_assert(kTextSymbolCount == 161);

// The map built by inserting the pairs in list order, a later pair replacing
// the value of an earlier one with the same key, kept sorted for bisection.
inline constexpr auto kTextSymbols = [] {
  // Starts as empty entries; only the first `size` of them belong to the map while it grows. Since
  // the array length is the number of distinct names and each distinct name is inserted once, no
  // empty entry is left at the end.
  std::array<TextSymbol, kTextSymbolCount> map{};
  std::size_t size = 0;
  // List order matters here: it decides which of two pairs with one name comes later and so keeps
  // its text.
  for (const TextSymbol& pair : kTextSymbolPairs) {
    // The search ends at the first entry whose name is not less than the new one, or at `size`
    // when the new name is the greatest so far. Names compare by character code, so capitals come
    // before small letters: "AA" stands before "aa", and "!" before both.
    std::size_t at = 0;
    while (at < size && map[at].name < pair.name) ++at;
    // The test of `at < size` must come first: past the filled part there are only empty entries,
    // and with a full map `at` could be one past the end of the array.
    if (at < size && map[at].name == pair.name) {
      map[at].text = pair.text;
      // A replaced text leaves the name in its place, so the order still holds. Skipping the
      // insertion is what keeps the map at 161 entries; a repeated name inserted as well would
      // need a 162nd and run past the array.
      continue;
    }
    // Shifts from the back so that each entry is copied before it is overwritten; going upwards
    // would spread one entry over the rest. After "textasciicircum" and "textless", the name
    // "textasciitilde" gets `at` 1: "textless" moves from 1 to 2 and the new pair goes in at 1.
    // When `at` equals `size`, nothing moves and the pair is appended.
    for (std::size_t k = size; k > at; --k) map[k] = map[k - 1];
    map[at] = pair;
    ++size;
  }
  return map;
}();
// Strict order also means that no name occurs twice, which the replacement branch above ensures.
// Anyone who changes how the map is filled must keep both properties, since the lookups are built
// on this array.
static_assert(strictlyAscending(std::span<const TextSymbol>(kTextSymbols)));

//=== font switches and math commands ===//

// clang-format off
inline constexpr TextView kFontSwitchNames[] = {
    U"Huge",     U"huge",     U"LARGE",    U"Large",    U"large",       U"normalsize",
    U"small",    U"footnotesize", U"scriptsize", U"tiny", U"em",        U"normalfont",
    U"rmfamily", U"sffamily", U"ttfamily", U"upshape",  U"itshape",     U"slshape",
    U"scshape",  U"bfseries", U"mdseries", U"tt",       U"noindent",    U"indent",
    U"sl",       U"unit",     U"abbrev",   U"Bbb",      U"bf",          U"it",
};
// clang-format on
static_assert(std::size(kFontSwitchNames) == 30);

// clang-format off
inline constexpr TextView kMathSymbolCommands[] = {
    U"\\alpha", U"\\beta", U"\\gamma", U"\\delta", U"\\epsilon", U"\\varepsilon", U"\\zeta",
    U"\\eta", U"\\theta", U"\\iota",
    U"\\kappa", U"\\lambda", U"\\mu", U"\\nu", U"\\xi", U"\\pi", U"\\rho", U"\\sigma", U"\\tau",
    U"\\upsilon",
    U"\\phi", U"\\chi", U"\\psi", U"\\omega", U"\\varpi", U"\\varrho", U"\\varsigma", U"\\varphi",
    U"\\vartheta", U"\\varkappa",
    U"\\Gamma", U"\\Delta", U"\\Theta", U"\\Lambda", U"\\Xi", U"\\Sigma", U"\\Upsilon", U"\\Phi",
    U"\\Pi", U"\\Psi",
    U"\\Omega", U"\\hbar", U"\\ell", U"\\wp", U"\\Re", U"\\Im", U"\\partial", U"\\infty",
    U"\\emptyset", U"\\nabla",
    U"\\surd", U"\\top", U"\\bottom", U"\\bot", U"\\angle", U"\\triangle", U"\\det", U"\\gcd",
    U"\\inf", U"\\injlim",
    U"\\liminf", U"\\limsup", U"\\max", U"\\min", U"\\sup", U"\\projlim", U"\\dim", U"\\exp",
    U"\\hom", U"\\ker",
    U"\\lg", U"\\lim", U"\\ln", U"\\log", U"\\Pr", U"\\arccos", U"\\arcsin", U"\\arctan",
    U"\\arg", U"\\cos",
    U"\\cosh", U"\\cot", U"\\coth", U"\\csc", U"\\deg", U"\\sec", U"\\sin", U"\\@mod", U"\\sinh",
    U"\\tan",
    U"\\tanh", U"\\mho", U"\\clubsuit", U"\\diamondsuit", U"\\heartsuit", U"\\spadesuit",
    U"\\aleph", U"\\backslash", U"\\Box", U"\\imath",
    U"\\jmath", U"\\square", U"\\cong", U"\\lnot", U"\\neg", U"\\forall", U"\\exists",
    U"\\coprod", U"\\bigvee", U"\\bigwedge",
    U"\\biguplus", U"\\bigcap", U"\\bigcup", U"\\int", U"\\sum", U"\\prod", U"\\bigotimes",
    U"\\bigoplus", U"\\bigodot", U"\\oint",
    U"\\bigsqcup", U"\\smallint", U"\\triangleleft", U"\\triangleright", U"\\bigtriangleup",
    U"\\bigtriangledown", U"\\wedge", U"\\land", U"\\vee", U"\\lor",
    U"\\cap", U"\\cup", U"\\multimap", U"\\dagger", U"\\ddagger", U"\\sqcap", U"\\sqcup",
    U"\\amalg", U"\\diamond", U"\\Diamond",
    U"\\bullet", U"\\wr", U"\\div", U"\\odot", U"\\oslash", U"\\otimes", U"\\ominus", U"\\oplus",
    U"\\uplus", U"\\mp",
    U"\\pm", U"\\circ", U"\\bigcirc", U"\\setminus", U"\\cdot", U"\\ast", U"\\times", U"\\star",
    U"\\in", U"\\propto",
    U"\\sqsubseteq", U"\\sqsupseteq", U"\\sqsubset", U"\\sqsupset", U"\\parallel", U"\\mid",
    U"\\dashv", U"\\vdash", U"\\Vdash", U"\\models",
    U"\\nearrow", U"\\searrow", U"\\nwarrow", U"\\swarrow", U"\\Leftrightarrow", U"\\Leftarrow",
    U"\\Rightarrow", U"\\ne", U"\\neq", U"\\le",
    U"\\leq", U"\\ge", U"\\geq", U"\\succ", U"\\approx", U"\\succeq", U"\\preceq", U"\\prec",
    U"\\doteq", U"\\supset",
    U"\\subset", U"\\supseteq", U"\\subseteq", U"\\bindnasrepma", U"\\ni", U"\\gg", U"\\ll",
    U"\\gtrless", U"\\geqslant", U"\\leqslant",
    U"\\not", U"\\notin", U"\\leftrightarrow", U"\\leftarrow", U"\\owns", U"\\gets",
    U"\\rightarrow", U"\\to", U"\\mapsto", U"\\sim",
    U"\\simeq", U"\\perp", U"\\equiv", U"\\asymp", U"\\smile", U"\\iff", U"\\leftharpoonup",
    U"\\leftharpoondown", U"\\rightharpoonup", U"\\rightharpoondown",
    U"\\hookrightarrow", U"\\hookleftarrow", U"\\Longrightarrow", U"\\longrightarrow",
    U"\\longleftarrow", U"\\Join", U"\\longmapsto", U"\\frown", U"\\bowtie", U"\\Longleftarrow",
    U"\\longleftrightarrow", U"\\cdots", U"\\hdots", U"\\vdots", U"\\ddots", U"\\Vert", U"\\|",
    U"\\vert", U"\\uparrow", U"\\downarrow",
    U"\\Uparrow", U"\\Downarrow", U"\\Updownarrow", U"\\updownarrow", U"\\rangle", U"\\langle",
    U"\\rmoustache", U"\\lmoustache", U"\\rgroup", U"\\lgroup",
    U"\\rbrace", U"\\lbrace", U"\\lceil", U"\\rceil", U"\\lfloor", U"\\rfloor", U"\\acute",
    U"\\grave", U"\\mathring", U"\\ddddot",
    U"\\dddot", U"\\ddot", U"\\tilde", U"\\widetilde", U"\\bar", U"\\breve", U"\\check", U"\\hat",
    U"\\widehat", U"\\vec",
    U"\\overrightarrow", U"\\overleftarrow", U"\\underrightarrow", U"\\underleftarrow", U"\\dot",
};
// clang-format on
static_assert(std::size(kMathSymbolCommands) == 275);

// Makes a sorted array from a list without touching the list, which is still handed out in its
// written order. The length `N` is deduced from the array reference, so a longer list needs no
// change here. Only the views are copied; their characters stay in the string literals. Unlike the
// text-symbol map, nothing is merged: a repeated name would take two elements.
template <std::size_t N>
inline constexpr std::array<TextView, N> sortedCopy(const TextView (&names)[N]) {
  std::array<TextView, N> copy{};
  // The list is a plain array, which cannot be assigned to a `std::array` as a whole, hence the
  // copy by element.
  for (std::size_t i = 0; i < N; ++i) copy[i] = names[i];
  return sortedByName(copy);
}
// Holds the 30 names without a backslash. By character code the capitals lead, so "Bbb", "Huge",
// "LARGE" and "Large" precede "abbrev", although "Huge" and "huge" are neighbours in the list.
inline constexpr auto kFontSwitchIndex = sortedCopy(kFontSwitchNames);
// Each of these names begins with a backslash, so the order is decided from the second character
// on: "\\@mod" comes ahead of the capitals and "\\|" after the small letters. The backslash must
// stay in any name added to the list, because lookups compare the whole text.
inline constexpr auto kMathSymbolIndex = sortedCopy(kMathSymbolCommands);
// A name listed twice would put two equal elements side by side and stop the build here. This
// guards against a duplicate that the plain count of the list cannot tell from a new name.
static_assert(strictlyAscending(std::span<const TextView>(kFontSwitchIndex)));
// The same guard matters more for the math commands, where a repetition among 275 names is hard to
// spot by eye. A new command therefore needs a name not yet listed and a change to the asserted
// count.
static_assert(strictlyAscending(std::span<const TextView>(kMathSymbolIndex)));

}  // namespace morvane::render::tables
