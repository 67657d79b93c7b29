// The built-in register table: 193 LaTeX and TeX registers, the macro table
// every parse starts from. Kinds and value texts are stored as written and never
// parsed or updated.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "model/compare.hpp"
#include "model/name_index.hpp"
#include "model/tex_state.hpp"

namespace morvane {
namespace {

// (name, kind, value text), grouped by kind and value as the table gives them.
constexpr RegisterEntry kRegisters[] = {
    {"\\@beginparpenalty", "count", ""},
    {"\\@endparpenalty", "count", ""},
    {"\\@itempenalty", "count", ""},
    {"\\defaultskewchar", "count", "-1"},
    {"\\errorcontextlines", "count", "-1"},
    {"\\inputlineno", "count", "-1"},
    {"\\@listdepth", "count", "0"},
    {"\\thepart", "count", "0"},
    {"\\thechapter", "count", "0"},
    {"\\thesection", "count", "0"},
    {"\\thesubsection", "count", "0"},
    {"\\thesubsubsection", "count", "0"},
    {"\\theparagraph", "count", "0"},
    {"\\thesubparagraph", "count", "0"},
    {"\\thepage", "count", "0"},
    {"\\theequation", "count", "0"},
    {"\\thefigure", "count", "0"},
    {"\\thetable", "count", "0"},
    {"\\thefootnote", "count", "0"},
    {"\\thempfootnote", "count", "0"},
    {"\\theenumi", "count", "0"},
    {"\\theenumii", "count", "0"},
    {"\\theenumiii", "count", "0"},
    {"\\theenumiv", "count", "0"},
    {"\\arraystretch", "count", "1"},
    {"\\badness", "count", "1"},
    {"\\baselinestretch", "count", "1"},
    {"\\emergencystretch", "count", "1"},
    {"\\holdinginserts", "count", "1"},
    {"\\language", "count", "1"},
    {"\\lefthyphenmin", "count", "1"},
    {"\\righthyphenmin", "count", "1"},
    {"\\setlanguage", "count", "1"},
    {"\\uchyph", "count", "1"},
    {"\\linepenalty", "count", "10"},
    {"\\displaywidowpenalty", "count", "50"},
    {"\\exhyphenpenalty", "count", "50"},
    {"\\hyphenpenalty", "count", "50"},
    {"\\brokenpenalty", "count", "100"},
    {"\\interfootnotelinepenalty", "count", "100"},
    {"\\pretolerance", "count", "100"},
    {"\\clubpenalty", "count", "150"},
    {"\\widowpenalty", "count", "150"},
    {"\\tolerance", "count", "200"},
    {"\\relpenalty", "count", "500"},
    {"\\binoppenalty", "count", "700"},
    {"\\delimiterfactor", "count", "901"},
    {"\\hbadness", "count", "1000"},
    {"\\vbadness", "count", "1000"},
    {"\\finalhyphendemerits", "count", "5000"},
    {"\\adjdemerits", "count", "10000"},
    {"\\doublehyphendemerits", "count", "10000"},
    {"\\predisplaypenalty", "count", "10000"},
    {"\\showboxbreadth", "dimen", "-1"},
    {"\\showboxdepth", "dimen", "-1"},
    {"\\normallineskiplimit", "dimen", "0pt"},
    {"\\z@", "dimen", "0pt"},
    {"\\hfuzz", "dimen", "0.1pt"},
    {"\\vfuzz", "dimen", "0.1pt"},
    {"\\@topsepadd", "dimen", "1pt"},
    {"\\algomargin", "dimen", "1pt"},
    {"\\arraycolsep", "dimen", "1pt"},
    {"\\arrayrulewidth", "dimen", "1pt"},
    {"\\arrowwidth", "dimen", "1pt"},
    {"\\basicheight", "dimen", "1pt"},
    {"\\basicwidth", "dimen", "1pt"},
    {"\\bibhang", "dimen", "1pt"},
    {"\\bibsep", "dimen", "1pt"},
    {"\\boxwidth", "dimen", "1pt"},
    {"\\captionmargin", "dimen", "1pt"},
    {"\\columnsep", "dimen", "1pt"},
    {"\\columnseprule", "dimen", "1pt"},
    {"\\columnwidth", "dimen", "1pt"},
    {"\\dinmargin", "dimen", "1pt"},
    {"\\dinwidth", "dimen", "1pt"},
    {"\\doublerulesep", "dimen", "1pt"},
    {"\\epsfxsize", "dimen", "1pt"},
    {"\\evensidemargin", "dimen", "1pt"},
    {"\\extrarowheight", "dimen", "1pt"},
    {"\\fboxrule", "dimen", "1pt"},
    {"\\fboxsep", "dimen", "1pt"},
    {"\\figurewidth", "dimen", "1pt"},
    {"\\figwidth", "dimen", "1pt"},
    {"\\figwidthfull", "dimen", "1pt"},
    {"\\figwidthhalf", "dimen", "1pt"},
    {"\\footheight", "dimen", "1pt"},
    {"\\footskip", "dimen", "1pt"},
    {"\\framewidth", "dimen", "1pt"},
    {"\\graphheight", "dimen", "1pt"},
    {"\\graphwidth", "dimen", "1pt"},
    {"\\headheight", "dimen", "1pt"},
    {"\\headrulewidth", "dimen", "1pt"},
    {"\\headsep", "dimen", "1pt"},
    {"\\hoffset", "dimen", "1pt"},
    {"\\hsize", "dimen", "1pt"},
    {"\\itemindent", "dimen", "1pt"},
    {"\\labelsep", "dimen", "1pt"},
    {"\\labelwidth", "dimen", "1pt"},
    {"\\leftmargin", "dimen", "1pt"},
    {"\\leftmargini", "dimen", "1pt"},
    {"\\leftmarginii", "dimen", "1pt"},
    {"\\leftmarginiii", "dimen", "1pt"},
    {"\\leftmarginiv", "dimen", "1pt"},
    {"\\leftmarginv", "dimen", "1pt"},
    {"\\leftmarginvi", "dimen", "1pt"},
    {"\\linewidth", "dimen", "1pt"},
    {"\\listparindent", "dimen", "1pt"},
    {"\\marginparpush", "dimen", "1pt"},
    {"\\marginparsep", "dimen", "1pt"},
    {"\\marginparwidth", "dimen", "1pt"},
    {"\\mathindent", "dimen", "1pt"},
    {"\\oddsidemargin", "dimen", "1pt"},
    {"\\p@", "dimen", "1pt"},
    {"\\paperheight", "dimen", "1pt"},
    {"\\paperwidth", "dimen", "1pt"},
    {"\\parboxwidth", "dimen", "1pt"},
    {"\\rightmargin", "dimen", "1pt"},
    {"\\shortbasicwidth", "dimen", "1pt"},
    {"\\tabbingsep", "dimen", "1pt"},
    {"\\tabcolsep", "dimen", "1pt"},
    {"\\textheight", "dimen", "1pt"},
    {"\\textwidth", "dimen", "1pt"},
    {"\\topmargin", "dimen", "1pt"},
    {"\\unitlength", "dimen", "1pt"},
    {"\\voffset", "dimen", "1pt"},
    {"\\linethickness", "dimen", "1pt"},
    {"\\jot", "dimen", "3pt"},
    {"\\maxdepth", "dimen", "4pt"},
    {"\\delimitershortfall", "dimen", "5pt"},
    {"\\overfullrule", "dimen", "5pt"},
    {"\\parindent", "dimen", "20pt"},
    {"\\maxdimen", "dimen", "16383.99999pt"},
    {"\\boxmaxdepth", "dimen", "\\maxdimen"},
    {"\\splitmaxdepth", "dimen", "\\maxdimen"},
    {"\\@totalleftmargin", "dimen", "\\z@"},
    {"\\hideskip", "skip", "-1000pt"},
    {"\\@dblfpbot", "skip", "0\\p@ plus 1fil"},
    {"\\@dblfptop", "skip", "0\\p@ plus 1fil"},
    {"\\@fpbot", "skip", "0\\p@ plus 1fil"},
    {"\\@fptop", "skip", "0\\p@ plus 1fil"},
    {"\\parfillskip", "skip", "0pt plus 1fil"},
    {"\\parskip", "skip", "0pt plus 1pt"},
    {"\\abovedisplayshortskip", "skip", "0pt plus 3pt"},
    {"\\z@skip", "skip", "0pt plus0pt minus0pt"},
    {"\\scriptspace", "skip", "0.5pt"},
    {"\\@outerparskip", "skip", "1pt"},
    {"\\@topsep", "skip", "1pt"},
    {"\\abovecaptionskip", "skip", "1pt"},
    {"\\baselineskip", "skip", "1pt"},
    {"\\belowcaptionskip", "skip", "1pt"},
    {"\\defbaselineskip", "skip", "1pt"},
    {"\\earraycolsep", "skip", "1pt"},
    {"\\figureskip", "skip", "1pt"},
    {"\\footnotesep", "skip", "1pt"},
    {"\\hangafter", "skip", "1pt"},
    {"\\hangindent", "skip", "1pt"},
    {"\\itemsep", "skip", "1pt"},
    {"\\leftskip", "skip", "1pt"},
    {"\\lineskip", "skip", "1pt"},
    {"\\multicolsep", "skip", "1pt"},
    {"\\multlinegap", "skip", "1pt"},
    {"\\normallineskip", "skip", "1pt"},
    {"\\parsep", "skip", "1pt"},
    {"\\partopsep", "skip", "1pt"},
    {"\\rightskip", "skip", "1pt"},
    {"\\spacer", "skip", "1pt"},
    {"\\theorempostskipamount", "skip", "1pt"},
    {"\\theorempreskipamount", "skip", "1pt"},
    {"\\topsep", "skip", "1pt"},
    {"\\nulldelimiterspace", "skip", "1.2pt"},
    {"\\smallskipamount", "skip", "3pt plus 1pt minus 1pt"},
    {"\\medskipamount", "skip", "6pt plus 2pt minus 2pt"},
    {"\\belowdisplayshortskip", "skip", "7pt plus 3pt minus 4pt"},
    {"\\@dblfpsep", "skip", "8\\p@ plus 2fil"},
    {"\\@fpsep", "skip", "8\\p@ plus 2fil"},
    {"\\splittopskip", "skip", "10pt"},
    {"\\topskip", "skip", "10pt"},
    {"\\dblfloatsep", "skip", "12\\p@ plus 2\\p@ minus 2\\p@"},
    {"\\floatsep", "skip", "12\\p@ plus 2\\p@ minus 2\\p@"},
    {"\\intextsep", "skip", "12\\p@ plus 2\\p@ minus 2\\p@"},
    {"\\normalbaselineskip", "skip", "12pt"},
    {"\\abovedisplayskip", "skip", "12pt plus 3pt minus 9pt"},
    {"\\belowdisplayskip", "skip", "12pt plus 3pt minus 9pt"},
    {"\\bigskipamount", "skip", "12pt plus 4pt minus 4pt"},
    {"\\dbltextfloatsep", "skip", "20\\p@ plus 2\\p@ minus 4\\p@"},
    {"\\textfloatsep", "skip", "20\\p@ plus 2\\p@ minus 4\\p@"},
    {"\\year", "token", ""},
    {"\\day", "token", ""},
    {"\\month", "token", ""},
    {"\\gnat", "token", ""},
    {"\\labst", "token", ""},
    {"\\tracinglostchars", "token", "1"},
    {"\\defaulthyphenchar", "token", "`\\-"},
};
static_assert(std::size(kRegisters) == 193);

constexpr std::size_t kRows = std::size(kRegisters);

/// A row's text widened at compile time, as the table's texts are at run time.
struct WideText {
  static constexpr std::size_t kLongest = 32;
  std::array<char32_t, kLongest> chars{};
  std::size_t size = 0;
  constexpr explicit WideText(std::string_view bytes) : size(bytes.size()) {
    for (std::size_t i = 0; i < bytes.size(); ++i) chars[i] = static_cast<unsigned char>(bytes[i]);
  }
  constexpr TextView view() const { return TextView(chars.data(), size); }
};

/// A row's place in the table's key order, with the hashes the table keeps.
struct RowKey {
  std::uint64_t hash;       // PersistentMap::hashOf its name
  std::uint64_t valueHash;  // meaningHash of its register node
  std::size_t row;
};

// The rows in the table's key order (hash, then name), with their hashes:
// worked out once, when the program is built, not on every run's start.
constexpr std::array<RowKey, kRows> kKeyOrder = [] {
  std::array<RowKey, kRows> keys{};
  for (std::size_t i = 0; i < kRows; ++i) {
    const RegisterEntry& row = kRegisters[i];
    keys[i] = RowKey{
        hashName(WideText(row.name).view()),
        registerMeaningHash(WideText(row.name).view(), WideText(row.kind).view(), WideText(row.value).view()), i};
  }
  std::sort(keys.begin(), keys.end(), [](const RowKey& a, const RowKey& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    return kRegisters[a.row].name < kRegisters[b.row].name;
  });
  return keys;
}();

/// What a row's kind and value are made of: its kind's number in "count",
/// "dimen", "skip", "token", and its value's among the shared nodes of the
/// empty text, "0" and "1" (3: a node of its own).
struct RowForm {
  std::uint8_t kind;
  std::uint8_t value;
};

constexpr std::array<RowForm, kRows> kRowForms = [] {
  constexpr std::string_view kKinds[] = {"count", "dimen", "skip", "token"};
  constexpr std::string_view kSharedValues[] = {"", "0", "1"};
  std::array<RowForm, kRows> forms{};
  for (std::size_t i = 0; i < kRows; ++i) {
    const auto kind = std::find(std::begin(kKinds), std::end(kKinds), kRegisters[i].kind) - std::begin(kKinds);
    const auto value =
        std::find(std::begin(kSharedValues), std::end(kSharedValues), kRegisters[i].value) - std::begin(kSharedValues);
    forms[i] = RowForm{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(value)};
  }
  return forms;
}();

constexpr bool rowsFitTheirHashes() {
  for (const RowForm form : kRowForms)
    if (form.kind >= 4) return false;  // a kind of none of the four
  for (const RegisterEntry& row : kRegisters) {
    if (row.name.size() > WideText::kLongest || row.kind.size() > WideText::kLongest ||
        row.value.size() > WideText::kLongest)
      return false;
    if (row.name.size() < 2) return false;  // a name's text is a block of its own
    // registerMeaningHash takes a name without "LET" prefixes.
    if (row.name.starts_with("\\LET")) return false;
  }
  for (std::size_t i = 1; i < kRows; ++i)
    if (kKeyOrder[i].hash == kKeyOrder[i - 1].hash &&
        kRegisters[kKeyOrder[i].row].name == kRegisters[kKeyOrder[i - 1].row].name)
      return false;  // the same name twice
  return true;
}
static_assert(rowsFitTheirHashes());

/// A text block of at most `N` characters in static storage (laid out as a
/// block in an arena is: its length, then its characters), widened from a
/// row's bytes when the program is built. Every row's block has room for the
/// longest row's text: one array of blocks of one type is what the compiler
/// works out quickly, a type of its own per row is not (minutes for 193 rows).
template <std::size_t N>
struct RowText {
  TextBlock header{0};
  char32_t chars[N]{};
  constexpr RowText() = default;
  constexpr explicit RowText(std::string_view bytes) : header{static_cast<std::uint32_t>(bytes.size())} {
    for (std::size_t i = 0; i < bytes.size(); ++i) chars[i] = static_cast<unsigned char>(bytes[i]);
  }
};

constexpr std::size_t longestRowText(std::string_view RegisterEntry::*field) {
  std::size_t longest = 1;
  for (const RegisterEntry& row : kRegisters) longest = std::max(longest, (row.*field).size());
  return longest;
}

/// The rows' names or value texts, each row's a block of its own length.
template <std::size_t N>
constexpr std::array<RowText<N>, kRows> rowTexts(std::string_view RegisterEntry::*field) {
  std::array<RowText<N>, kRows> texts{};
  for (std::size_t i = 0; i < kRows; ++i) texts[i] = RowText<N>(kRegisters[i].*field);
  return texts;
}

constexpr auto kNameTexts = rowTexts<longestRowText(&RegisterEntry::name)>(&RegisterEntry::name);
constexpr auto kValueTexts = rowTexts<longestRowText(&RegisterEntry::value)>(&RegisterEntry::value);

struct BuiltInTable {
  Arena arena;
  PersistentMap map;
  BuiltInTable() {
    static constexpr FixedText kCount{U"count"};
    static constexpr FixedText kDimen{U"dimen"};
    static constexpr FixedText kSkip{U"skip"};
    static constexpr FixedText kToken{U"token"};
    const Text kinds[] = {kCount.text(), kDimen.text(), kSkip.text(), kToken.text()};
    const Tex* const shared[] = {emptyNode(), emptyNodeZero(), emptyNodeOne()};
    std::array<const Tex*, kRows> registers{};
    for (std::size_t i = 0; i < kRows; ++i) {
      const RegisterEntry& row = kRegisters[i];
      const RowForm form = kRowForms[i];
      // The texts are those copyLatin1 gives, in static storage: a name is
      // never of one character, and a value of one is copyLatin1's own block.
      const Text name = Text::fromBlock(&kNameTexts[i].header);
      const Tex* value = form.value < std::size(shared) ? shared[form.value]
                         : row.value.size() == 1        ? makeEmpty(arena, Text::copyLatin1(row.value, arena))
                                                        : makeEmpty(arena, Text::fromBlock(&kValueTexts[i].header));
      const Tex* command = makeCommand(arena, kEmptyPoint, kEmptyPoint, name, NodeList(), Text());
      registers[i] = makeRegistry(arena, kEmptyPoint, kEmptyPoint, command, kinds[form.kind], value, Text());
    }
    // Built at once from the rows in key order, their hashes known: neither
    // 193 insertions (some 1,500 nodes made and balanced) nor a sort and 193
    // walks of the nodes on every run's start.
    std::array<PersistentMap::Entry, kRows> entries{};
    for (std::size_t k = 0; k < kRows; ++k) {
      const RowKey& key = kKeyOrder[k];
      const Tex* registry = registers[key.row];
      entries[k] = PersistentMap::Entry{
          key.hash, registry->as<TexRegistry>().registerName->as<TexCommand>().commandName, registry, key.valueHash};
    }
    map = PersistentMap::builtInOrder(entries, arena);
  }
};

}  // namespace

std::span<const RegisterEntry> builtInRegisters() { return kRegisters; }

const PersistentMap& defaultDimentions() {
  static const BuiltInTable table;  // built once, shared by every parse
  return table.map;
}

TexState initialState() { return TexState{defaultDimentions(), PersistentMap()}; }

}  // namespace morvane
