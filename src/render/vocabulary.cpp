#include "render/vocabulary.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "model/letter_symbols.hpp"
#include "render/name_table.hpp"

namespace morvane::render {
namespace {

//=== text symbols ===//

// In list order; "textcopyright" comes twice with the same value.
// clang-format off
constexpr TextSymbol kTextSymbolPairs[] = {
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

constexpr std::size_t distinctNames(std::span<const TextSymbol> pairs) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i && !seen; ++j) seen = pairs[j].name == pairs[i].name;
    if (!seen) ++count;
  }
  return count;
}
constexpr std::size_t kTextSymbolCount = distinctNames(kTextSymbolPairs);
static_assert(kTextSymbolCount == 161);

// The map built by inserting the pairs in list order, a later pair replacing
// the value of an earlier one with the same key, kept sorted for bisection.
constexpr auto kTextSymbols = [] {
  std::array<TextSymbol, kTextSymbolCount> map{};
  std::size_t size = 0;
  for (const TextSymbol& pair : kTextSymbolPairs) {
    std::size_t at = 0;
    while (at < size && map[at].name < pair.name) ++at;
    if (at < size && map[at].name == pair.name) {
      map[at].text = pair.text;
      continue;
    }
    for (std::size_t k = size; k > at; --k) map[k] = map[k - 1];
    map[at] = pair;
    ++size;
  }
  return map;
}();
static_assert(strictlyAscending(std::span<const TextSymbol>(kTextSymbols)));

constexpr bool beyondLatin1(TextView text) {
  for (char32_t c : text)
    if (c > 0xFF) return true;
  return false;
}
static_assert([] {
  std::size_t n = 0;
  for (const TextSymbol& pair : kTextSymbolPairs) n += beyondLatin1(pair.text) ? 1 : 0;
  return n;
}() == 68);

//=== letter symbols ===//

static_assert(
    [] {
      for (TextView name : kLetterSymbolNames) {
        bool symbol = false;
        for (const TextSymbol& pair : kTextSymbolPairs) symbol = symbol || pair.name == name;
        if (!symbol) return false;
      }
      return true;
    }(),
    "every letter symbol is a text symbol");

//=== ding characters ===//

struct DingPair {
  int code;
  TextView text;
};
// Codes 33 to 126 print their ASCII character, except 51; these are the codes above.
// clang-format off
constexpr DingPair kUpperDingPairs[] = {
    {161, U"\u00B0"}, {162, U"\u00A2"}, {163, U"\u00A3"}, {164, U"\u00A7"}, {165, U"\u2022"},
    {166, U"\u00B6"}, {167, U"\u00DF"}, {168, U"\u00AE"}, {169, U"\u00A9"}, {170, U"\u2122"},
    {173, U"\u2260"}, {174, U"\u00C6"}, {175, U"\u00D8"}, {176, U"\u221E"}, {177, U"\u00B1"},
    {178, U"\u2264"}, {179, U"\u2265"}, {180, U"\u00A5"}, {181, U"\u03BC"}, {182, U"\u2202"},
    {183, U"\u2211"}, {184, U"\u220F"}, {185, U"\u03C0"}, {186, U"\u222B"}, {187, U"\u00AA"},
    {188, U"\u00BA"}, {189, U"\u2126"}, {190, U"\u00E6"}, {191, U"\u00F8"}, {192, U"\u00BF"},
    {193, U"\u00A1"}, {194, U"\u00AC"}, {195, U"\u221A"}, {196, U"\u0192"}, {197, U"\u2248"},
    {198, U"\u2206"}, {199, U"\u00AB"}, {200, U"\u00BB"}, {201, U"\u2026"}, {203, U"\u00C0"},
    {204, U"\u00C3"}, {205, U"\u00D5"}, {206, U"\u0152"}, {207, U"\u0153"}, {208, U"\u2013"},
    {209, U"\u2014"}, {210, U"\u201C"}, {211, U"\u201D"}, {212, U"\u2018"}, {213, U"\u2019"},
    {214, U"\u00F7"}, {215, U"\u25CA"}, {216, U"\u00FF"}, {217, U"\u0178"}, {218, U"\u2044"},
    {219, U"\u00A4"}, {220, U"\u2039"}, {221, U"\u203A"}, {222, U"fi"},     {223, U"fl"},
    {224, U"\u2021"}, {225, U"\u00B7"}, {226, U"\u201A"}, {227, U"\u201E"}, {228, U"\u2030"},
    {229, U"\u00C2"}, {230, U"\u00CA"}, {231, U"\u00C1"}, {232, U"\u00CB"}, {233, U"\u00C8"},
    {234, U"\u00CD"}, {235, U"\u00CE"}, {236, U"\u00CF"}, {237, U"\u00CC"}, {238, U"\u00D3"},
    {239, U"\u00D4"}, {241, U"\u00D2"}, {242, U"\u00DA"}, {243, U"\u00DB"}, {244, U"\u00D9"},
    {245, U"\u0131"}, {246, U"\u02C6"},
};
// clang-format on
static_assert(std::size(kUpperDingPairs) == 82);

constexpr auto kAsciiCharacters = [] {
  std::array<char32_t, 128> chars{};
  for (std::size_t c = 0; c < chars.size(); ++c) chars[c] = static_cast<char32_t>(c);
  return chars;
}();

struct DingSlot {
  bool present = false;
  TextView text;
};
// Indexed by code.
constexpr auto kDingCharacters = [] {
  std::array<DingSlot, 256> slots{};
  for (std::size_t c = 33; c <= 126; ++c) slots[c] = {true, TextView(&kAsciiCharacters[c], 1)};
  slots[51] = {true, U""};
  for (const DingPair& pair : kUpperDingPairs) slots[static_cast<std::size_t>(pair.code)] = {true, pair.text};
  return slots;
}();
constexpr std::size_t kDingCount = [] {
  std::size_t n = 0;
  for (const DingSlot& slot : kDingCharacters) n += slot.present ? 1 : 0;
  return n;
}();
static_assert(kDingCount == 176);
static_assert([] {
  std::size_t n = 0;
  for (const DingPair& pair : kUpperDingPairs) n += beyondLatin1(pair.text) ? 1 : 0;
  return n;
}() == 37);

//=== font switches and math commands ===//

// clang-format off
constexpr TextView kFontSwitchNames[] = {
    U"Huge",     U"huge",     U"LARGE",    U"Large",    U"large",       U"normalsize",
    U"small",    U"footnotesize", U"scriptsize", U"tiny", U"em",        U"normalfont",
    U"rmfamily", U"sffamily", U"ttfamily", U"upshape",  U"itshape",     U"slshape",
    U"scshape",  U"bfseries", U"mdseries", U"tt",       U"noindent",    U"indent",
    U"sl",       U"unit",     U"abbrev",   U"Bbb",      U"bf",          U"it",
};
// clang-format on
static_assert(std::size(kFontSwitchNames) == 30);

// clang-format off
constexpr TextView kMathSymbolCommands[] = {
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

template <std::size_t N>
constexpr std::array<TextView, N> sortedCopy(const TextView (&names)[N]) {
  std::array<TextView, N> copy{};
  for (std::size_t i = 0; i < N; ++i) copy[i] = names[i];
  return sortedByName(copy);
}
constexpr auto kFontSwitchIndex = sortedCopy(kFontSwitchNames);
constexpr auto kMathSymbolIndex = sortedCopy(kMathSymbolCommands);
static_assert(strictlyAscending(std::span<const TextView>(kFontSwitchIndex)));
static_assert(strictlyAscending(std::span<const TextView>(kMathSymbolIndex)));

//=== accented letters ===//

// For each accent command (the character after its backslash), the letters
// that ISO 8859-1 holds with that accent, and those accented letters in the
// same order.
struct AccentLetters {
  char32_t accent;
  TextView plain;
  TextView accented;
};
constexpr AccentLetters kAccentLetters[] = {
    {U'"', U"AEIOUaeiouy", U"\u00C4\u00CB\u00CF\u00D6\u00DC\u00E4\u00EB\u00EF\u00F6\u00FC\u00FF"},
    {U'\'', U"AEIOUYaeiouy", U"\u00C1\u00C9\u00CD\u00D3\u00DA\u00DD\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD"},
    {U'^', U"AEIOUaeiou", U"\u00C2\u00CA\u00CE\u00D4\u00DB\u00E2\u00EA\u00EE\u00F4\u00FB"},
    {U'`', U"AEIOUaeiou", U"\u00C0\u00C8\u00CC\u00D2\u00D9\u00E0\u00E8\u00EC\u00F2\u00F9"},
    {U'~', U"ANOano", U"\u00C3\u00D1\u00D5\u00E3\u00F1\u00F5"},
    {U'c', U"Cc", U"\u00C7\u00E7"},
};
static_assert([] {
  if (std::size(kAccentLetters) != kPrecomposingAccents.size()) return false;
  for (const AccentLetters& row : kAccentLetters)
    if (row.plain.size() != row.accented.size() || kPrecomposingAccents.find(row.accent) == TextView::npos)
      return false;
  return true;
}());

constexpr char32_t kDotlessI = U'\u0131';

}  // namespace

std::span<const TextSymbol> textSymbolPairs() { return kTextSymbolPairs; }

const NameIndex<TextSymbol>& textSymbolIndex() {
  static constexpr auto kSlots = indexSlots(kTextSymbols);
  static const auto index = indexByName(kTextSymbols, kSlots);
  return index;
}

std::optional<TextView> textSymbolText(TextView name) {
  const TextSymbol* entry = textSymbolIndex().find(name);
  if (entry == nullptr) return std::nullopt;
  return entry->text;
}

bool isTextSymbolName(TextView name) { return textSymbolIndex().contains(name); }

std::optional<TextView> dingCharacter(TextView code) {
  // Keys are decimal numbers written without leading zeros.
  if (code.empty() || code.size() > 3 || code[0] == U'0') return std::nullopt;
  std::size_t value = 0;
  for (char32_t c : code) {
    if (c < U'0' || c > U'9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - U'0');
  }
  if (value >= kDingCharacters.size() || !kDingCharacters[value].present) return std::nullopt;
  return kDingCharacters[value].text;
}

std::size_t dingCharacterCount() { return kDingCount; }

std::optional<char32_t> accentedLetter(char32_t accent, char32_t letter) {
  if (letter == kDotlessI) letter = U'i';
  for (const AccentLetters& row : kAccentLetters) {
    if (row.accent != accent) continue;
    const std::size_t at = row.plain.find(letter);
    if (at == TextView::npos) return std::nullopt;
    return row.accented[at];
  }
  return std::nullopt;
}

std::span<const TextView> fontSwitchNames() { return kFontSwitchNames; }
const NameIndex<TextView>& fontSwitchIndex() {
  static constexpr auto kSlots = indexSlots(kFontSwitchIndex);
  static const auto index = indexByName(kFontSwitchIndex, kSlots);
  return index;
}
bool isFontSwitchName(TextView nameWithoutBackslash) { return fontSwitchIndex().contains(nameWithoutBackslash); }

std::span<const TextView> mathSymbolCommands() { return kMathSymbolCommands; }
const NameIndex<TextView>& mathSymbolIndex() {
  static constexpr auto kSlots = indexSlots(kMathSymbolIndex);
  static const auto index = indexByName(kMathSymbolIndex, kSlots);
  return index;
}
bool isMathSymbolCommand(TextView name) { return mathSymbolIndex().contains(name); }

}  // namespace morvane::render
