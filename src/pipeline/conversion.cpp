#include "pipeline/conversion.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "conditionals/memo_kinds.hpp"
#include "definitions/memo_kinds.hpp"
#include "dispatch/install.hpp"
#include "environments/install.hpp"
#include "environments/memo_kinds.hpp"
#include "macros/memo_kinds.hpp"
#include "math/install.hpp"
#include "math/memo_kinds.hpp"
#include "morvane/morvane.hpp"
#include "parser/element.hpp"
#include "parser/groups.hpp"
#include "parser/memo_kinds.hpp"
#include "pipeline/large_stack.hpp"
#include "pipeline/read_document.hpp"
#include "pipeline/read_text_file.hpp"
#include "pipeline/sentences.hpp"
#include "pipeline/text_passes.hpp"
#include "render/blank_text.hpp"
#include "render/environment_outputs.hpp"
#include "render/remove_comments.hpp"
#include "render/show_morvane.hpp"
#include "scan/blanks.hpp"

namespace morvane::pipeline {

// Every module's memo kinds take numbers of its own.
static_assert(rangesApart({macros::memo::kKinds, parser::memo::kKinds, math::memo::kKinds, environments::memo::kKinds,
                           definitions::memo::kKinds, conditionals::memo::kKinds}));

const Grammar& morvaneGrammar() {
  static const Grammar grammar = [] {
    Grammar g;
    g.parseExpr = &parser::parseExpr;
    g.parseGroupArg = &parser::parseGroupArg;
    dispatch::install(g);
    environments::install(g);
    math::install(g);
    g.endTexts = EndTexts(
        {macros::memo::kEndTexts, math::memo::kEndTexts, conditionals::memo::kEndTexts, environments::memo::kEndTexts});
    return g;
  }();
  return grammar;
}

namespace {

/// The cursor at the start of `text`. Errors are recorded as `recording`
/// says: to report them, they are not recorded at first, since a parse error
/// is printed only when not even the first element can be read, and that
/// element is then read again with errors recorded (`firstElement`).
Cursor documentStart(TextView text, Env& env, ErrorRecording recording = ErrorRecording::ToReport) {
  env.rewrites.setDocumentLength(text.size());
  env.errors.setOn(recording == ErrorRecording::Always);
  return Cursor{Input::document(text, env.arena), initialState()};
}

/// The document's first element; when there is none, the run stops with
/// "No match: " and the error of reading it.
Reply<const Tex*> firstElement(const Cursor& start, Env& env, std::string_view sourceName) {
  auto first = parser::texExpr(start, env);
  if (first.ok) return first;
  // No element means a document of blanks only: cheap to read again.
  env.errors.setOn(true);
  const auto failed = parser::texExpr(start, env);
  throw Fatal(std::string(messages::kNoMatch) + formatParseError(failed.error, env.errors, sourceName));
}

/// The text of one top-level element as comment removal leaves it, the next
/// of `sequence`.
void renderElement(const Tex* element, Arena&, render::ElementSequence& sequence, std::u32string& out) {
  sequence.renderCleaned(*element, out);
}

/// The conversion's text, as the document body's stream writes it.
class RenderedText final : public DocumentStream {
 public:
  RenderedText(std::u32string& text, Arena& arena, render::ElementSequence& sequence)
      : text_(text), arena_(arena), sequence_(sequence) {}
  // An accent before the environment meets the environment as its next node,
  // which is not one letter: the accent prints nothing more.
  void blank(Text blank) override {
    sequence_ = render::ElementSequence{};
    render::appendCleanedBlank(blank, text_);
  }
  void item(const Tex* node) override {
    if (head_ != Head::None && !headItem(*node)) return;
    renderElement(node, arena_, sequence_, text_);
  }
  void plainText(TextView text) override {
    if (head_ != Head::None && !headText(text)) return;
    sequence_.renderPlainText(text, text_);
  }
  Mark mark() const override {
    return Mark{text_.size(), sequence_.state(), static_cast<std::uint32_t>(bodies_.size())};
  }
  // The stream's readers take marks outside the bodies of items: taking text
  // back to one ends the body begun since.
  void takeBack(const Mark& mark) override {
    if (bodies_.size() > mark.bodies) bodies_.resize(mark.bodies);
    text_.resize(mark.size);
    sequence_ = render::ElementSequence::resumed(mark.state);
    head_ = Head::None;
  }
  // A body is rendered as its list of items would be: from a sequence with
  // nothing waiting, and leaving nothing waiting after it. An accent just
  // before the environment would take it as its next node: such a body is
  // read whole.
  bool beginBody(TextView name, Text blank) override {
    // Nor is the body of an item of a multi-column body's head.
    if (sequence_.waiting() || head_ != Head::None) return false;
    const render::BodyText form = render::bodyTextOf(name);
    if (form == render::BodyText::Other) return false;
    head_ = form == render::BodyText::Columns ? Head::Count : Head::None;
    // Nor does the word of a letter symbol just before it go on in the body.
    sequence_ = render::ElementSequence{};
    const bool lines = form == render::BodyText::Lines || form == render::BodyText::LinesWithoutBlank;
    bodies_.push_back(lines);
    if (lines) text_.push_back(U'\n');
    if (form != render::BodyText::LinesWithoutBlank) render::appendCleanedBlank(blank, text_);
    return true;
  }
  void endBody() override {
    if (bodies_.back()) text_.push_back(U'\n');
    bodies_.pop_back();
    sequence_ = render::ElementSequence{};
    head_ = Head::None;
  }

 private:
  // Where a multi-column body stands with the items its text leaves out: the
  // column count, a brace group that comes first, and a heading, "[" directly
  // after it up to the first "]". Items that comment removal leaves out print
  // nothing and come neither first nor second.
  enum class Head : std::uint8_t { None, Count, Bracket, Heading };
  /// Whether `node`, an item of the body's head, is rendered.
  bool headItem(const Tex& node) {
    switch (head_) {
      case Head::Count:
        if (render::removedWithComments(node.kind)) return true;
        head_ = node.kind == TexKind::Braces ? Head::Bracket : Head::None;
        return head_ == Head::None;
      case Head::Bracket:
        if (render::removedWithComments(node.kind)) return true;
        head_ = Head::None;
        if (render::opensColumnsHeading(node)) openHeading();
        return true;
      case Head::Heading:
        if (!render::closesColumnsHeading(node)) return true;
        closeHeading();
        return false;
      case Head::None:
        break;
    }
    return true;
  }
  /// Whether `text`, plain items of the body's head, is rendered; when the
  /// heading closes in it, what follows the "]" is rendered here.
  bool headText(TextView text) {
    if (text.empty()) return true;
    if (head_ == Head::Count) {
      head_ = Head::None;
      return true;
    }
    if (head_ == Head::Bracket) {
      head_ = Head::None;
      if (text[0] != U'[') return true;
      openHeading();
    }
    const std::size_t close = text.find(U']');
    if (close == TextView::npos) return true;
    closeHeading();
    sequence_.renderPlainText(text.substr(close + 1), text_);
    return false;
  }
  void openHeading() {
    heading_ = mark();
    head_ = Head::Heading;
  }
  // The heading and the "]" print nothing: the body's text starts after them.
  void closeHeading() { takeBack(heading_); }

  std::u32string& text_;
  Arena& arena_;
  render::ElementSequence& sequence_;
  Head head_ = Head::None;
  Mark heading_;
  // The bodies begun and not ended yet, innermost last: whether a line feed
  // ends each one's text. Taking the text back to a mark ends those begun
  // since.
  std::vector<bool> bodies_;
};

/// The rendered text from its first character that is no blank to the two
/// tidying steps: what they make of the blanks before it is dropped.
TextView fromFirstNonBlank(TextView rendered) {
  std::size_t leading = 0;
  while (leading < rendered.size() &&
         (leadingBlank(rendered[leading]) || rendered[leading] == U'\t' || rendered[leading] == U'~'))
    ++leading;
  return rendered.substr(leading);
}

std::u32string tidy(TextView rendered) { return tidyOutput(fromFirstNonBlank(rendered)); }

/// The rendered text of a normalised document.
std::u32string renderDocument(std::u32string_view sourceName, TextView normalised, std::uint32_t nestingBound,
                              ErrorRecording recording = ErrorRecording::ToReport);

}  // namespace

const Tex* readExpr(std::string_view sourceName, TextView text, Env& env) {
  const Cursor start = documentStart(text, env);
  auto document = parser::parseDocument(start, env);
  if (!document.ok) firstElement(start, env, sourceName);
  return document.value;
}

std::u32string renderTree(const Tex* tree, Arena&) {
  return tidy(render::showCleaned(*tree));
}

std::u32string convert(std::u32string_view sourceName, std::u32string_view document, std::uint32_t nestingBound) {
  return tidy(renderDocument(sourceName, normaliseForParsing(document), nestingBound));
}

Bytes convertLatin1(std::u32string_view sourceName, Latin1Document document, std::uint32_t nestingBound,
                    ErrorRecording recording) {
  // The document is widened in place as it is normalised: the run holds the
  // document's characters once.
  char32_t* const normalised = document.characters();
  const std::size_t length = normaliseLatin1ForParsing(document.view(), normalised);
  normalised[length] = U'\0';
  const std::u32string rendered = renderDocument(sourceName, TextView(normalised, length), nestingBound, recording);
  // The output's bytes go to the document's buffer when it has room: its
  // pages are in use already.
  std::size_t roomSize = 0;
  std::unique_ptr<char32_t[]> room = document.takeStorage(roomSize);
  return tidyOutputAsLatin1(fromFirstNonBlank(rendered), "\n", std::move(room), roomSize);
}

namespace {

std::u32string renderDocument(std::u32string_view sourceName, TextView normalised, std::uint32_t nestingBound,
                              ErrorRecording recording) {
  Arena arena;
  Env env(arena);
  env.grammar = &morvaneGrammar();
  env.nestingBound = nestingBound;
  // The document's elements are rendered as they are read, which gives the
  // text of the whole tree without keeping the list of its elements.
  std::u32string rendered;
  rendered.reserve(normalised.size() + 64);  // the text is rarely longer than the document
  render::ElementSequence sequence;
  RenderedText stream(rendered, arena, sequence);
  env.documentStream = &stream;
  const Cursor start = documentStart(normalised, env, recording);
  Cursor at = start;
  for (bool first = true;; first = false) {
    // Runs of plain letters, digits and symbols (most of a document) are
    // rendered without building their nodes: comment removal leaves such nodes
    // as they are, and their text is their blank and their character. The
    // first element is read whole: there must be one.
    if (!first && !env.errors.on()) {
      const Input after = parser::plainRunText(
          at.input, env, [&](TextView text) { sequence.renderPlainText(text, rendered); },
          [](char32_t) { return false; });
      if (!after.sameAs(at.input)) {
        at.input = after;
        // The run may have read the last text an open element left.
        env.endElement(at);
        continue;
      }
    }
    env.beginElement();
    const std::size_t before = rendered.size();
    const render::ElementSequence sequenceBefore = sequence;
    stream.open = true;
    stream.streamed = nullptr;
    bool itemStreamed = false;
    auto element = stream.offerBody(at.point(), [&] { return parser::texExpr(at, env); }, itemStreamed);
    stream.open = false;
    if (!element.ok) {
      if (first) firstElement(start, env, latin1(sourceName));
      rendered.resize(before);
      sequence = sequenceBefore;
      break;
    }
    if (stream.streamed != element.value) {
      if (stream.streamed != nullptr) {
        // A streamed body that the element does not consist of: the element
        // is read again, the ordinary way.
        rendered.resize(before);
        sequence = sequenceBefore;
        env.documentStream = nullptr;
        element = parser::texExpr(at, env);
        env.documentStream = &stream;
        renderElement(element.value, arena, sequence, rendered);
      } else if (!itemStreamed) {
        renderElement(element.value, arena, sequence, rendered);
      }
    } else {
      // An accent at the end of the streamed body has no next node in its list.
      sequence = render::ElementSequence{};
    }
    at = element.next;
    env.endElement(at);
  }
  return rendered;
}

}  // namespace

}  // namespace morvane::pipeline

namespace morvane {

std::u32string morvane(std::u32string_view sourceName, std::u32string_view document) {
  pipeline::checkDocumentLength(document.size());
  std::u32string result;
  pipeline::runOnLargeStack(
      [&](std::uint32_t nestingBound) { result = pipeline::convert(sourceName, document, nestingBound); });
  return result;
}

std::u32string morvaneFile(const std::string& path) {
  // The file's text is parsed as read: no normalisation before parsing.
  const std::u32string text = pipeline::readTextFile(path);
  pipeline::checkDocumentLength(text.size());
  std::u32string result;
  pipeline::runOnLargeStack([&](std::uint32_t nestingBound) {
    Arena arena;
    Env env(arena);
    env.grammar = &pipeline::morvaneGrammar();
    env.nestingBound = nestingBound;
    const Tex* tree = pipeline::readExpr(path, text, env);
    result = pipeline::splitLinesIntoSentences(pipeline::renderTree(tree, arena));
  });
  return result;
}

}  // namespace morvane
