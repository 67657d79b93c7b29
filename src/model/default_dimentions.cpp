// The built-in register table: 193 LaTeX and TeX registers, the macro table
// every parse starts from. Kinds and value texts are stored as written and never
// parsed or updated.

#include <vector>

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

struct BuiltInTable {
  Arena arena;
  PersistentMap map;
  BuiltInTable() {
    std::vector<PersistentMap::Item> items;
    items.reserve(std::size(kRegisters));
    for (const RegisterEntry& row : kRegisters) {
      Text name = Text::copyLatin1(row.name, arena);
      const Tex* value = row.value.empty()  ? emptyNode()
                         : row.value == "0" ? emptyNodeZero()
                         : row.value == "1" ? emptyNodeOne()
                                            : makeEmpty(arena, Text::copyLatin1(row.value, arena));
      const Tex* command = makeCommand(arena, kEmptyPoint, kEmptyPoint, name, NodeList(), Text());
      const Tex* registry =
          makeRegistry(arena, kEmptyPoint, kEmptyPoint, command, Text::copyLatin1(row.kind, arena), value, Text());
      items.push_back(PersistentMap::Item{name, PersistentMap::hashOf(name.view()), registry});
    }
    // Built at once rather than by 193 insertions, which made and balanced
    // some 1,500 nodes on every run's start.
    map = PersistentMap::built(items, arena);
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
