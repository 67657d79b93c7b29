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
// space before them. A run of them is printed by gathering their characters
// in a buffer, appended in one go.
class Gathered {
 public:
  explicit Gathered(TextOut& out) : out_(out) {}
  Gathered(const Gathered&) = delete;
  Gathered& operator=(const Gathered&) = delete;
  // Most runs end at their first node, having taken nothing.
  ~Gathered() {
    if (size_ != 0) flush();
  }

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
  static constexpr std::size_t kCapacity = 64;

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
  void put(char32_t c) {
    if (size_ == kCapacity) flush();
    chars_[size_++] = c;
  }
  void flush() {
    out_.append(chars_, size_);
    size_ = 0;
  }

  TextOut& out_;
  char32_t chars_[kCapacity];
  std::size_t size_ = 0;
};

// Prints the run of such nodes that starts at `from` and returns where it
// ends. Kept out of the list loop, so that the buffer takes no room in the
// frames of nested lists.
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

// Whether `marksAt` finds marks in one of the blocks of `width` characters
// that cover the `n` (at least `width`) from `p`; the last block may overlap
// the one before it.
template <std::size_t Width, class MarksAt>
bool anyBlockMarked(const char32_t* p, std::size_t n, MarksAt marksAt) {
  const char32_t* const last = p + n - Width;
  for (; p < last; p += Width)
    if (marksAt(p)) return true;
  return marksAt(last);
}

// Whether `text` holds a brace or "&", the characters of a plain run that
// print nothing. Runs are most of a document's text and mostly hold none, so
// many characters are tested at a time.
bool holdsHiddenMarks(TextView text) {
  const char32_t* p = text.data();
  const std::size_t n = text.size();
#if defined(__SSE2__)
  if (n >= 16) {
    // Sixteen characters as their low bytes: one above U+00FF becomes 0xFF,
    // which is no mark.
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i column = _mm_set1_epi8('&');
    const auto marksAt = [&](const char32_t* at) {
      const __m128i bytes = lowBytesOf16(at);
      return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close)),
                                            _mm_cmpeq_epi8(bytes, column))) != 0;
    };
    return anyBlockMarked<16>(p, n, marksAt);
  }
  if (n >= 4) {
    const __m128i open = _mm_set1_epi32('{');
    const __m128i close = _mm_set1_epi32('}');
    const __m128i column = _mm_set1_epi32('&');
    const auto marksAt = [&](const char32_t* at) {
      const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(chars, open), _mm_cmpeq_epi32(chars, close)),
                                            _mm_cmpeq_epi32(chars, column))) != 0;
    };
    return anyBlockMarked<4>(p, n, marksAt);
  }
#endif
  unsigned marks = 0;
  for (std::size_t i = 0; i < n; ++i) marks |= static_cast<unsigned>(p[i] == U'{') | (p[i] == U'}') | (p[i] == U'&');
  return marks != 0;
}

}  // namespace

void appendPlainText(TextView text, TextOut& out) {
  if (!holdsHiddenMarks(text)) {
    out.append(text);
    return;
  }
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'{' || c == U'}' || c == U'&') {
      out.append(text.substr(from, i - from));
      from = i + 1;
    }
  }
  out.append(text.substr(from));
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
