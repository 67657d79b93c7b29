#include "render/show_morvane.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "model/chars.hpp"
#include "render/blank_text.hpp"
#include "render/environment_outputs.hpp"
#include "render/remove_comments.hpp"
#include "render/render_command.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane::render {

// View literals: their length is known when compiling, where a char32_t
// literal made a view at run time is measured character by character.
using namespace std::string_view_literals;

namespace {

constexpr TextView kListing = U"_LISTING_\n";
constexpr TextView kMath = U"_MATH_";
constexpr TextView kMathDisp = U"_MATHDISP_";
constexpr TextView kFormulaMarks = U".,:;-";

// Whether `c` is one of kFormulaMarks: a bit for each character from the
// lowest of them on.
constexpr char32_t kLowestFormulaMark = U',';
constexpr std::uint32_t kFormulaMarkBits = [] {
  std::uint32_t bits = 0;
  for (const char32_t mark : kFormulaMarks) bits |= 1u << (mark - kLowestFormulaMark);
  return bits;
}();
constexpr bool isFormulaMark(char32_t c) {
  return c - kLowestFormulaMark < 32 && ((kFormulaMarkBits >> (c - kLowestFormulaMark)) & 1u) != 0;
}
static_assert(isFormulaMark(U'.') && isFormulaMark(U'-') && isFormulaMark(U';') && !isFormulaMark(U'+') &&
              !isFormulaMark(U'<') && !isFormulaMark(U'\0') && !isFormulaMark(U'/'));

bool isOneOf(TextView text, TextView singles) { return text.size() == 1 && singles.find(text[0]) != TextView::npos; }

void renderText(const TexTextNode& node, TextView hidden, TextOut& out) {
  appendCleanedBlank(node.blankBefore, out);
  if (!isOneOf(node.texText, hidden)) out.append(node.texText.view());
}

template <Cleaning C>
void show(const Tex& node, TextOut& out);
template <Cleaning C>
void renderList(NodeList nodes, TextOut& out);
template <Cleaning C>
char32_t endPunctuation(NodeList contents, TextOut& scratch);

// The character that a letter, digit or symbol of one character prints, when
// it prints one that is neither a blank, a tie nor a carriage return (the
// blank before it comes first); otherwise 0.
[[gnu::always_inline]] inline char32_t printedCharacter(const Tex& node) {
  const TexKind kind = node.kind;
  if (kind != TexKind::Token && kind != TexKind::Digit && kind != TexKind::Symbol) return 0;
  const Text text = node.as<TexTextNode>().texText;
  if (text.size() != 1) return 0;
  const char32_t c = text[0];
  if (c == U' ' || c == U'\n' || c == U'~' || c == U'\r' || c == 0) return 0;
  if (kind == TexKind::Digit) return c;
  if (c == U'{' || c == U'}' || (kind == TexKind::Symbol && c == U'&')) return 0;
  return c;
}

// Whether `node`, right after a letter symbol whose word goes on, goes on with
// that word: a letter whose blank is spaces and tabs with at most one line end
// among them (a comment with its line end counts as nothing). Its blank then
// prints nothing.
bool continuesTheWord(const Tex& node) {
  if (node.kind != TexKind::Token) return false;
  const TexTextNode& letter = node.as<TexTextNode>();
  const TextView blank = letter.blankBefore.view();
  if (blank.empty() || letter.texText.empty() || !isLatin1Letter(letter.texText[0])) return false;
  bool lineEnd = false;
  for (std::size_t i = 0; i < blank.size(); ++i) {
    const char32_t c = blank[i];
    if (c == U'%') {
      i = blank.find(U'\n', i);
      if (i == TextView::npos) break;
    } else if (c == U'\n') {
      if (lineEnd) return false;
      lineEnd = true;
    } else if (c != U' ' && c != U'\t') {
      return false;
    }
  }
  return true;
}

// The text of a node that continues the word before it, without its blank.
void appendWordPart(const Tex& node, TextOut& out) { out.append(node.as<TexTextNode>().texText.view()); }

// Whether a node of `kind` is in the tree printed: comment removal leaves
// some kinds out of the lists it walks.
template <Cleaning C>
constexpr bool skipped(TexKind kind) {
  return C == Cleaning::CommentsRemoved && removedWithComments(kind);
}

// The text of `next`, the node after an accent command; when it is one
// letter, the accented letter.
template <Cleaning C>
void renderAccented(char32_t accent, const Tex& next, TextOut& out) {
  const std::size_t textStart = out.size();
  show<C>(next, out);
  putAccentOnLetter(accent, textStart, out);
}

// A group prints its blank, its contents and what its delimiters hold beyond
// their one-character braces (empty delimiters print nothing).
template <Cleaning C>
void renderBraces(const TexDelimited& node, TextOut& out) {
  const TextView open = node.openText.view();
  const TextView close = node.closeText.view();
  appendCleanedBlank(node.blankBefore, out);
  if (open.size() > 1) appendCleanedBlank(open.substr(1), out);
  renderList<C>(node.contents, out);
  if (close.size() > 1) appendCleanedBlank(close.substr(0, close.size() - 1), out);
}

// A formula prints its blank (mostly none or one space: one space or one
// line feed prints as one space), its placeholder and the mark that ends it;
// a display formula a space first when its blank printed nothing, and one
// after. The text goes out in one append.
template <Cleaning C>
void renderMath(const TexDelimited& node, TextOut& out) {
  const char32_t mark = endPunctuation<C>(node.contents, out);
  const bool display = node.kind != TexKind::Math;
  const Text blank = node.blankBefore;
  char32_t text[1 + kMathDisp.size() + 2];
  std::size_t n = 0;
  if (blank.size() == 1 && (blank[0] == U' ' || blank[0] == U'\n')) {
    text[n++] = U' ';
  } else {
    const std::size_t before = out.size();
    appendCleanedBlank(blank, out);
    if (display && out.size() == before) text[n++] = U' ';
  }
  const TextView placeholder = display ? kMathDisp : kMath;
  std::copy(placeholder.begin(), placeholder.end(), text + n);
  n += placeholder.size();
  if (mark != 0) text[n++] = mark;
  if (display) text[n++] = U' ';
  out.append(text, n);
}

// The kinds that comment removal leaves out print nothing in its tree; a
// comment there has lost its text, which a comment never prints.
template <Cleaning C>
void show(const Tex& node, TextOut& out) {
  if (skipped<C>(node.kind)) return;
  switch (node.kind) {
    case TexKind::Comment:
    case TexKind::Dimention:
    case TexKind::Space:
      appendCleanedBlank(node.as<TexTextNode>().blankBefore, out);
      return;
    case TexKind::Command:
      renderCommand(node.as<TexCommand>(), out);
      return;
    case TexKind::NewCommand:
    case TexKind::NewEnvironment:
    case TexKind::NewCommandArg:
    case TexKind::NewCommandArgExp:
    case TexKind::Def:
    case TexKind::DefArg:
    case TexKind::DefArgExp:
    case TexKind::VerbatimAllTT:
      // Definitions and alltt text have no text of their own, not even their blank.
      return;
    case TexKind::Token:
      renderText(node.as<TexTextNode>(), U"{}"sv, out);
      return;
    case TexKind::Digit:
    case TexKind::Verbatim:
      renderText(node.as<TexTextNode>(), U""sv, out);
      return;
    case TexKind::Symbol:
      renderText(node.as<TexTextNode>(), U"{}&"sv, out);
      return;
    case TexKind::VerbatimListing:
      appendCleanedBlank(node.as<TexTextNode>().blankBefore, out);
      out.append(kListing);
      return;
    case TexKind::Tex:
      renderList<C>(node.as<TexRoot>().contents, out);
      return;
    case TexKind::Par:
      out.push_back(U'\n');
      return;
    case TexKind::Braces:
      renderBraces<C>(node.as<TexDelimited>(), out);
      return;
    case TexKind::Math:
    case TexKind::MathDisp:
      renderMath<C>(node.as<TexDelimited>(), out);
      return;
    case TexKind::Group:
      renderEnvironment(node.as<TexDelimited>(), out, C);
      return;
    case TexKind::Empty:
      appendCleanedBlank(node.as<TexEmpty>().emptyText, out);
      return;
    case TexKind::Registry:
      appendCleanedBlank(node.as<TexRegistry>().blankBefore, out);
      return;
  }
}

// Most nodes of a list are letters, digits and symbols with no blank or one
// space before them. A run of them is printed character by character, each
// put in place, without the calls of the nodes' own rendering.
class Gathered {
 public:
  explicit Gathered(TextOut& out) : out_(out) {}
  Gathered(const Gathered&) = delete;
  Gathered& operator=(const Gathered&) = delete;

  // Takes the text of a text node of kind Token, Digit, Symbol, Space or
  // Comment when its blank is empty, one space or one line feed and its text
  // prints as at most one character; false, with nothing taken, for any other
  // node.
  bool take(const Tex& node) {
    const TexKind kind = node.kind;
    if (kind == TexKind::Token) return takeLetter<TexKind::Token>(node.as<TexTextNode>());
    if (kind == TexKind::Comment || kind == TexKind::Space) return takeBlank(node.as<TexTextNode>().blankBefore);
    if (kind == TexKind::Symbol) return takeLetter<TexKind::Symbol>(node.as<TexTextNode>());
    if (kind == TexKind::Digit) return takeLetter<TexKind::Digit>(node.as<TexTextNode>());
    return false;
  }

 private:
  // A token or a symbol that is a brace prints nothing, nor does a symbol
  // that is the column mark "&"; a digit prints whatever it holds.
  template <TexKind K>
  bool takeLetter(const TexTextNode& t) {
    if (t.texText.size() != 1 || !takeBlank(t.blankBefore)) return false;
    const char32_t c = t.texText[0];
    const bool hidden = K != TexKind::Digit && (c == U'{' || c == U'}' || (K == TexKind::Symbol && c == U'&'));
    if (!hidden) put(c);
    return true;
  }

  // A blank of one space or one line feed prints as one space.
  bool takeBlank(Text blank) {
    if (blank.empty()) return true;
    if (blank.size() != 1 || (blank[0] != U' ' && blank[0] != U'\n')) return false;
    put(U' ');
    return true;
  }
  void put(char32_t c) { out_.push_back(c); }

  TextOut& out_;
};

// Prints the run of such nodes that starts at `from` and returns where it
// ends. Kept out of the list loop, which most nodes that start no run pass
// without the call.
[[gnu::noinline]] std::size_t gatheredRunFrom(NodeList nodes, std::size_t from, TextOut& out) {
  Gathered gathered(out);
  std::size_t i = from;
  while (i < nodes.size() && gathered.take(*nodes[i])) ++i;
  return i;
}

// A node of any other kind than those a run takes starts none: it is told
// without the call.
inline std::size_t renderGatheredRun(NodeList nodes, std::size_t from, TextOut& out) {
  if (from >= nodes.size()) return from;
  const TexKind kind = nodes[from]->kind;
  if (kind != TexKind::Token && kind != TexKind::Symbol && kind != TexKind::Digit && kind != TexKind::Comment &&
      kind != TexKind::Space)
    return from;
  return gatheredRunFrom(nodes, from, out);
}

// The next node of an accent, and of a letter symbol (alone or under an
// accent) whose word may go on, is the next one of the tree printed: in the
// tree of comment removal, nodes it leaves out come between.
template <Cleaning C>
void renderList(NodeList nodes, TextOut& out) {
  const std::size_t n = nodes.size();
  const auto nextPrinted = [&](std::size_t i) {
    while (++i < n && skipped<C>(nodes[i]->kind)) {
    }
    return i;
  };
  for (std::size_t i = renderGatheredRun(nodes, 0, out); i < n; i = renderGatheredRun(nodes, i + 1, out)) {
    const Tex* node = nodes[i];
    show<C>(*node, out);
    if (node->kind != TexKind::Command) continue;
    if (const char32_t accent = accentOnTheNextNode(node->as<TexCommand>()); accent != 0) {
      i = nextPrinted(i);
      if (i == n) return;
      node = nodes[i];
      renderAccented<C>(accent, *node, out);
      if (node->kind != TexKind::Command) continue;
    }
    if (!continuesItsWord(node->as<TexCommand>())) continue;
    if (const std::size_t next = nextPrinted(i); next < n && continuesTheWord(*nodes[next])) {
      appendWordPart(*nodes[next], out);
      i = next;
    }
  }
}

// The mark is read off the rendered text backwards: the run of blanks at its
// end is skipped the way collapseBlanks skips a leading run (a tie absorbs the
// carriage returns after it, a carriage return after a space or a line feed
// ends the run), and the first character before the run decides. A list's
// text is the texts of its nodes one after another, so the nodes are rendered
// from the last one back, each on its own, until one holds that character.
// A letter, digit or symbol that prints its one character, neither a blank
// nor a carriage return, is that character without being rendered, and so is
// the blank of a command that prints its blank alone.
template <Cleaning C>
char32_t endPunctuation(NodeList contents, TextOut& scratch) {
  const std::size_t start = scratch.size();
  enum class Run { None, SpaceOrLine, Tie } run = Run::None;
  char32_t decisive = 0;
  for (std::size_t k = contents.size(); k > 0 && decisive == 0; --k) {
    const Tex& node = *contents[k - 1];
    if (const char32_t c = printedCharacter(node); c != 0) {
      decisive = c;
      break;
    }
    if (node.kind == TexKind::Command && printsItsBlankAlone(node.as<TexCommand>())) {
      // Most commands in formulas print their blank alone, mostly none.
      const Text blank = node.as<TexCommand>().blankBefore;
      if (blank.empty()) continue;
      appendCleanedBlank(blank, scratch);
    } else {
      show<C>(node, scratch);
    }
    for (std::size_t i = scratch.size(); i > start; --i) {
      const char32_t c = scratch[i - 1];
      const bool blank = c == U' ' || c == U'\n' || c == U'~';
      if (run == Run::Tie && (blank || c == U'\r')) continue;
      if (blank || (run == Run::None && c == U'\r')) {
        if (c == U'~')
          run = Run::Tie;
        else if (run == Run::None)
          run = Run::SpaceOrLine;
        continue;
      }
      decisive = c;
      break;
    }
    scratch.resize(start);
  }
  return isFormulaMark(decisive) ? decisive : 0;
}

// The characters of a plain run that print nothing: the braces and "&".
constexpr bool hiddenInRun(char32_t c) { return c == U'{' || c == U'}' || c == U'&'; }

// Copies the `n` characters from `p` to `w` but those hiddenInRun, and
// returns how many it wrote. Each character is written, and counted when
// it prints: `w` has room for all `n`.
inline std::size_t copyShown(const char32_t* p, std::size_t n, char32_t* w) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < n; ++i) {
    w[written] = p[i];
    written += hiddenInRun(p[i]) ? 0 : 1;
  }
  return written;
}

#if defined(__SSE2__)
// Whether the sixteen characters from `p` hold one hiddenInRun; they are
// tested as their low bytes: one above U+00FF becomes 0xFF, which is no mark.
inline bool marksIn16(const char32_t* p) {
  const __m128i bytes = lowBytesOf16(p);
  const __m128i marks =
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('{')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('}'))),
                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')));
  return _mm_movemask_epi8(marks) != 0;
}
inline bool marksIn4(const char32_t* p) {
  const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i marks = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi32(chars, _mm_set1_epi32('{')), _mm_cmpeq_epi32(chars, _mm_set1_epi32('}'))),
      _mm_cmpeq_epi32(chars, _mm_set1_epi32('&')));
  return _mm_movemask_epi8(marks) != 0;
}
// Whether `Width` (16 or 4) characters from `p` hold one hiddenInRun.
template <std::size_t Width>
inline bool marksIn(const char32_t* p) {
  if constexpr (Width == 16)
    return marksIn16(p);
  else
    return marksIn4(p);
}

// Copies the characters of the blocks of `Width` from `p + i` on, and the
// last block that overlaps the one before it when it holds no mark, to
// `w + written`; `i` and `written` move on past them.
template <std::size_t Width>
inline void copyBlocks(const char32_t* p, std::size_t n, char32_t* w, std::size_t& i, std::size_t& written) {
  const auto copy = [](const char32_t* from, char32_t* to) {
    for (std::size_t k = 0; k < Width; k += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
  };
  for (; i + Width <= n; i += Width) {
    if (marksIn<Width>(p + i)) {
      written += copyShown(p + i, Width, w + written);
    } else {
      copy(p + i, w + written);
      written += Width;
    }
  }
  // The characters the two blocks share hold no mark: they were written as they are.
  if (i < n && n >= Width && !marksIn<Width>(p + n - Width)) {
    copy(p + n - Width, w + written - (i - (n - Width)));
    written += n - i;
    i = n;
  }
}
#endif

}  // namespace

// Runs are most of a document's text and mostly hold no brace and no "&":
// they are tested and copied sixteen or four characters at a time, in one
// pass. A text's last block may overlap the one before it when the two hold
// no mark: the characters they share are then written again in their place.
void appendPlainText(TextView text, TextOut& out) {
  const char32_t* p = text.data();
  const std::size_t n = text.size();
  char32_t* const w = out.roomFor(n);
  std::size_t i = 0;
  std::size_t written = 0;
#if defined(__SSE2__)
  copyBlocks<16>(p, n, w, i, written);
  copyBlocks<4>(p, n, w, i, written);
#endif
  written += copyShown(p + i, n - i, w + written);
  out.added(written);
}

void showMorvane(const Tex& node, TextOut& out) { show<Cleaning::None>(node, out); }

std::u32string showMorvane(const Tex& node) {
  TextOut out;
  showMorvane(node, out);
  return out.str();
}

void showCleaned(const Tex& node, TextOut& out) { show<Cleaning::CommentsRemoved>(node, out); }

std::u32string showCleaned(const Tex& node) {
  TextOut out;
  showCleaned(node, out);
  return out.str();
}

void renderNodeList(NodeList nodes, TextOut& out, Cleaning cleaning) {
  if (cleaning == Cleaning::CommentsRemoved)
    renderList<Cleaning::CommentsRemoved>(nodes, out);
  else
    renderList<Cleaning::None>(nodes, out);
}

template <Cleaning C>
[[gnu::always_inline]] inline void ElementSequence::renderNext(const Tex& node, TextOut& out) {
  if (waiting_ != 0) {
    renderAfterWaiting<C>(node, out);
    return;
  }
  show<C>(node, out);
  if (node.kind != TexKind::Command) return;
  const TexCommand& command = node.as<TexCommand>();
  waiting_ = accentOnTheNextNode(command) | (continuesItsWord(command) ? kWordGoesOn : 0);
}

template <Cleaning C>
void ElementSequence::renderAfterWaiting(const Tex& node, TextOut& out) {
  const std::uint32_t waiting = std::exchange(waiting_, 0);
  if ((waiting & kWordGoesOn) == 0) {
    renderAccented<C>(waiting, node, out);
    if (node.kind == TexKind::Command && continuesItsWord(node.as<TexCommand>())) waiting_ = kWordGoesOn;
  } else if (continuesTheWord(node)) {
    appendWordPart(node, out);
  } else {
    renderNext<C>(node, out);
  }
}

void ElementSequence::render(const Tex& node, TextOut& out) { renderNext<Cleaning::None>(node, out); }

void ElementSequence::renderCleaned(const Tex& node, TextOut& out) {
  if (removedWithComments(node.kind)) return;
  renderNext<Cleaning::CommentsRemoved>(node, out);
}

void ElementSequence::renderPlainTextAfterWaiting(TextView text, TextOut& out) {
  if (!text.empty()) {
    // The first node of the run is its first character (a letter, digit or
    // symbol), or the space before one, which makes it more than one letter.
    const std::uint32_t waiting = std::exchange(waiting_, 0);
    if ((waiting & kWordGoesOn) != 0) {
      if (text.size() >= 2 && text[0] == U' ' && isLatin1Letter(text[1])) text = text.substr(1);
    } else {
      const std::size_t textStart = out.size();
      appendPlainText(text.substr(0, 1), out);
      putAccentOnLetter(waiting, textStart, out);
      text = text.substr(1);
    }
  }
  appendPlainText(text, out);
}

void renderNodeListLine(NodeList nodes, TextOut& out, Cleaning cleaning) {
  renderNodeList(nodes, out, cleaning);
  out.push_back(U'\n');
}

void renderFirstNodes(NodeList nodes, std::size_t count, TextView closing, TextOut& out) {
  const std::size_t n = std::min(count, nodes.size());
  for (std::size_t i = 0; i < n; ++i) showMorvane(*nodes[i], out);
  out.append(closing);
}

char32_t formulaEndPunctuation(NodeList contents, TextOut& scratch, Cleaning cleaning) {
  if (cleaning == Cleaning::CommentsRemoved) return endPunctuation<Cleaning::CommentsRemoved>(contents, scratch);
  return endPunctuation<Cleaning::None>(contents, scratch);
}

}  // namespace morvane::render
