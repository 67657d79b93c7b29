#include "render/environment_outputs.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "render/blank_text.hpp"
#include "render/name_table.hpp"
#include "render/remove_comments.hpp"
#include "render/show_morvane.hpp"

namespace morvane::render {
namespace {

enum class Form { LineFeed, Picture, Bibliography, Code, List, Abstract, Keyword, Columns };

// Floats, tables, tabulars, listings, algorithms and minipages leave one line
// feed in place of all they hold.
constexpr TextView kLineFeedForm[] = {
    U"\\begin{acknowledgements*}",
    U"\\begin{acknowledgements}",
    U"\\begin{algmshort}",
    U"\\begin{algm}",
    U"\\begin{algorithm2e}",
    U"\\begin{algorithmic}",
    U"\\begin{algorithm}",
    U"\\begin{boxedminipage*}",
    U"\\begin{boxedminipage}",
    U"\\begin{center-code}",
    U"\\begin{conttable*}",
    U"\\begin{conttable}",
    U"\\begin{deluxetable*}",
    U"\\begin{deluxetable}",
    U"\\begin{dependency}",
    U"\\begin{figure*}",
    U"\\begin{figure}",
    U"\\begin{filecontents*}",
    U"\\begin{filecontents}",
    U"\\begin{float*}",
    U"\\begin{float}",
    U"\\begin{longtable*}",
    U"\\begin{longtable}",
    U"\\begin{lstlisting}",
    U"\\begin{minipage*}",
    U"\\begin{minipage}",
    U"\\begin{sidewaysconttable*}",
    U"\\begin{sidewaysconttable}",
    U"\\begin{sidewaystable*}",
    U"\\begin{sidewaystable}",
    U"\\begin{supertabular}",
    U"\\begin{tabbing}",
    U"\\begin{table*}",
    U"\\begin{table}",
    U"\\begin{tabular*}",
    U"\\begin{tabularx*}",
    U"\\begin{tabularx}",
    U"\\begin{tabular}",
    U"\\begin{tikzpicture}",
    U"\\begin{wrapfigure*}",
    U"\\begin{wrapfigure}",
};
constexpr TextView kPictureForm[] = {
    U"\\begin{displayfig*}", U"\\begin{displayfigure*}", U"\\begin{displayfigure}",
    U"\\begin{displayfig}",  U"\\begin{picture*}",       U"\\begin{picture}",
};
constexpr TextView kBibliographyForm[] = {U"\\begin{thebibliography*}", U"\\begin{thebibliography}"};
constexpr TextView kCodeForm[] = {U"\\begin{alltt}"};
constexpr TextView kListForm[] = {
    U"\\begin{enumerate*}", U"\\begin{enumerate}", U"\\begin{itemize*}",
    U"\\begin{itemize}",    U"\\begin{list*}",     U"\\begin{list}",
};
constexpr TextView kAbstractForm[] = {U"\\begin{abstract}"};
constexpr TextView kKeywordForm[] = {U"\\begin{keyword}"};
// Multi-column text is running text: it prints as the environments the table
// does not name, without its column count and heading.
constexpr TextView kColumnsForm[] = {U"\\begin{multicols*}", U"\\begin{multicols}"};

struct EnvironmentOutput {
  TextView name;  // the whole opening text
  Form form;
};

constexpr std::size_t kEnvironmentCount = std::size(kLineFeedForm) + std::size(kPictureForm) +
                                          std::size(kBibliographyForm) + std::size(kCodeForm) + std::size(kListForm) +
                                          std::size(kAbstractForm) + std::size(kKeywordForm) + std::size(kColumnsForm);
static_assert(std::size(kLineFeedForm) == 41 && std::size(kPictureForm) == 6 && std::size(kListForm) == 6 &&
              kEnvironmentCount == 60);

constexpr auto kEnvironmentOutputs = [] {
  std::array<EnvironmentOutput, kEnvironmentCount> table{};
  std::size_t n = 0;
  auto add = [&](std::span<const TextView> names, Form form) {
    for (TextView name : names) table[n++] = {name, form};
  };
  add(kLineFeedForm, Form::LineFeed);
  add(kPictureForm, Form::Picture);
  add(kBibliographyForm, Form::Bibliography);
  add(kCodeForm, Form::Code);
  add(kListForm, Form::List);
  add(kAbstractForm, Form::Abstract);
  add(kKeywordForm, Form::Keyword);
  add(kColumnsForm, Form::Columns);
  return sortedByName(table);
}();
static_assert(strictlyAscending(std::span<const EnvironmentOutput>(kEnvironmentOutputs)));

constexpr std::size_t kLongestOpening = 32;
static_assert(std::all_of(kEnvironmentOutputs.begin(), kEnvironmentOutputs.end(),
                          [](const EnvironmentOutput& e) { return e.name.size() <= kLongestOpening; }));

// The table by the length of the opening texts: every environment that is
// rendered asks it, and so does every body that the document stream meets.
// Texts of one length are few, and most differ from the one asked for at the
// first letter of the environment's name; the table costs nothing to set up.
constexpr auto kOutputsByLength = [] {
  auto table = kEnvironmentOutputs;
  std::sort(table.begin(), table.end(),
            [](const EnvironmentOutput& a, const EnvironmentOutput& b) { return a.name.size() < b.name.size(); });
  return table;
}();
// The place in kOutputsByLength of the first opening text of each length.
constexpr auto kFirstOfLength = [] {
  std::array<std::uint8_t, kLongestOpening + 2> first{};
  std::size_t i = 0;
  for (std::size_t length = 0; length < first.size(); ++length) {
    while (i < kOutputsByLength.size() && kOutputsByLength[i].name.size() < length) ++i;
    first[length] = static_cast<std::uint8_t>(i);
  }
  return first;
}();
// Each opening text lies in the range of its length, where the lookup looks.
static_assert([] {
  for (std::size_t i = 0; i < kOutputsByLength.size(); ++i) {
    const std::size_t length = kOutputsByLength[i].name.size();
    if (i < kFirstOfLength[length] || i >= kFirstOfLength[length + 1]) return false;
  }
  return true;
}());
constexpr std::size_t kNameStart = std::size(U"\\begin{") - 1;
static_assert(std::all_of(kEnvironmentOutputs.begin(), kEnvironmentOutputs.end(), [](const EnvironmentOutput& e) {
  return e.name.starts_with(U"\\begin{") && e.name.size() > kNameStart;
}));

const EnvironmentOutput* findEnvironmentOutput(TextView opening) {
  const std::size_t n = opening.size();
  if (n > kLongestOpening || n <= kNameStart) return nullptr;
  for (std::size_t i = kFirstOfLength[n]; i < kFirstOfLength[n + 1]; ++i) {
    const TextView name = kOutputsByLength[i].name;
    if (name[kNameStart] == opening[kNameStart] && sameText(name, opening)) return &kOutputsByLength[i];
  }
  return nullptr;
}

constexpr TextView kPicture = U"_PICTURE_";
constexpr TextView kBibliography = U"\n_BIBLIOGRAPHY_\n";
constexpr TextView kCode = U" _CODE_\n";

bool isSymbol(const Tex& node, TextView text) {
  return node.kind == TexKind::Symbol && node.as<TexTextNode>().texText.view() == text;
}

/// The body of a multi-column environment without its column count (a brace
/// group that comes first) and the heading in brackets directly after that.
/// In the tree of comment removal the nodes it leaves out do not count.
NodeList columnsText(NodeList contents, Cleaning cleaning) {
  const std::size_t n = contents.size();
  const auto present = [&](std::size_t i) {
    if (cleaning == Cleaning::CommentsRemoved)
      while (i < n && removedWithComments(contents[i]->kind)) ++i;
    return i;
  };
  std::size_t from = 0;
  const std::size_t first = present(0);
  if (first < n && contents[first]->kind == TexKind::Braces) {
    from = first + 1;
    const std::size_t second = present(from);
    if (second < n && opensColumnsHeading(*contents[second]))
      for (std::size_t i = second + 1; i < n; ++i)
        if (closesColumnsHeading(*contents[i])) {
          from = i + 1;
          break;
        }
  }
  return NodeList(contents.begin() + from, static_cast<std::uint32_t>(n - from));
}

}  // namespace

bool opensColumnsHeading(const Tex& node) { return isSymbol(node, U"[") && node.as<TexTextNode>().blankBefore.empty(); }
bool closesColumnsHeading(const Tex& node) { return isSymbol(node, U"]"); }

// A form that prints neither the blank nor the contents does not look at them.
void renderEnvironment(const TexDelimited& group, TextOut& out, Cleaning cleaning) {
  const EnvironmentOutput* entry = findEnvironmentOutput(group.openText.view());
  if (entry == nullptr) {
    appendCleanedBlank(group.blankBefore, out);
    renderNodeList(group.contents, out, cleaning);
    return;
  }
  switch (entry->form) {
    case Form::LineFeed:
      out.push_back(U'\n');
      return;
    case Form::Picture:
      appendCleanedBlank(group.blankBefore, out);
      out.append(kPicture);
      return;
    case Form::Bibliography:
      appendCleanedBlank(group.blankBefore, out);
      out.append(kBibliography);
      return;
    case Form::Code:
      out.append(kCode);
      return;
    case Form::List:
      out.push_back(U'\n');
      appendCleanedBlank(group.blankBefore, out);
      renderNodeListLine(group.contents, out, cleaning);
      return;
    case Form::Abstract:
      out.push_back(U'\n');
      renderNodeListLine(group.contents, out, cleaning);
      return;
    case Form::Keyword:
      appendCleanedBlank(group.blankBefore, out);
      return;
    case Form::Columns:
      appendCleanedBlank(group.blankBefore, out);
      renderNodeList(columnsText(group.contents, cleaning), out, cleaning);
      return;
  }
}

BodyText bodyTextOf(TextView name) {
  // The table is keyed by opening texts; no name it holds is this long.
  constexpr TextView kBegin = U"\\begin{";
  char32_t open[kLongestOpening];
  if (name.size() + kBegin.size() + 1 > std::size(open)) return BodyText::Contents;
  std::copy(kBegin.begin(), kBegin.end(), open);
  std::copy(name.begin(), name.end(), open + kBegin.size());
  open[kBegin.size() + name.size()] = U'}';
  const EnvironmentOutput* entry = findEnvironmentOutput(TextView(open, kBegin.size() + name.size() + 1));
  if (entry == nullptr) return BodyText::Contents;
  switch (entry->form) {
    case Form::Columns:
      return BodyText::Columns;
    case Form::List:
      return BodyText::Lines;
    case Form::Abstract:
      return BodyText::LinesWithoutBlank;
    default:
      return BodyText::Other;
  }
}

}  // namespace morvane::render
