#include "pipeline/conversion.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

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
#include "pipeline/compact_text.hpp"
#include "pipeline/large_stack.hpp"
#include "pipeline/read_document.hpp"
#include "pipeline/read_text_file.hpp"
#include "pipeline/rendered_text.hpp"
#include "pipeline/sentences.hpp"
#include "pipeline/text_passes.hpp"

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

/// Where the rendered text's first character that is no blank to the two
/// tidying steps stands: what they make of the blanks before it is dropped.
/// (A character beyond ISO 8859-1 is a byte 0 here, and no blank.)
std::size_t firstNonBlank(const CompactText& rendered) {
  const std::string_view bytes = rendered.bytes();
  std::size_t leading = 0;
  while (leading < bytes.size() &&
         (leadingBlank(static_cast<unsigned char>(bytes[leading])) || bytes[leading] == '\t' || bytes[leading] == '~'))
    ++leading;
  return leading;
}

std::u32string tidy(const CompactText& rendered) { return tidyOutput(rendered, firstNonBlank(rendered)); }

/// The rendered text of a normalised document.
CompactText renderDocument(std::u32string_view sourceName, TextView normalised, std::uint32_t nestingBound,
                           ErrorRecording recording = ErrorRecording::ToReport);

}  // namespace

const Tex* readExpr(std::string_view sourceName, TextView text, Env& env) {
  const Cursor start = documentStart(text, env);
  auto document = parser::parseDocument(start, env);
  if (!document.ok) firstElement(start, env, sourceName);
  return document.value;
}

std::u32string renderTree(const Tex* tree) {
  // The elements go to the renderer as those of a document read as a stream do.
  CompactText rendered;
  RenderedText sink(rendered);
  for (const Tex* element : tree->as<TexRoot>().contents) sink.item(element);
  sink.settle();
  return tidy(rendered);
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
  const CompactText rendered = renderDocument(sourceName, TextView(normalised, length), nestingBound, recording);
  // The output's bytes go to the document's buffer when it has room: its
  // pages are in use already.
  std::size_t roomSize = 0;
  std::unique_ptr<char32_t[]> room = document.takeStorage(roomSize);
  return tidyOutputAsLatin1(rendered, firstNonBlank(rendered), "\n", std::move(room), roomSize);
}

namespace {

/// Reads the document from `start` element by element, each going to the
/// sink of `stream` as it is read; the first element must be there.
void streamDocument(const Cursor& start, Env& env, DocumentStream& stream, std::u32string_view sourceName) {
  BodySink& sink = stream.sink();
  Cursor at = start;
  for (bool first = true;; first = false) {
    // Runs of plain letters, digits and symbols (most of a document) go to
    // the sink without their nodes: comment removal leaves such nodes as they
    // are, and their text is their blank and their character (a line feed
    // before a letter goes as the space it prints as). The first element is
    // read whole: there must be one.
    if (!first && !env.errors.on()) {
      const Input after = parser::plainRunText<parser::LineFeeds::Printed>(
          at.input, env, [&](TextView text) { sink.plainText(text); }, parser::PlainStops{});
      if (!after.sameAs(at.input)) {
        at.input = after;
        // The run may have read the last text an open element left.
        env.endElement(at);
        continue;
      }
    }
    env.beginElement();
    const BodySink::Mark before = sink.mark();
    DocumentStream::Element how = DocumentStream::Element::Whole;
    auto element = stream.readElement(
        at.point(), [&] { return parser::texExpr(at, env); }, how);
    if (!element.ok) {
      if (first) firstElement(start, env, latin1(sourceName));
      sink.takeBack(before);
      break;
    }
    if (how == DocumentStream::Element::NotItsBody) {
      // The element is read again, the ordinary way (the stream's offers
      // are closed now).
      sink.takeBack(before);
      element = parser::texExpr(at, env);
    }
    if (how != DocumentStream::Element::Streamed) sink.item(element.value);
    // Only the first element's error is ever printed ("No match: ").
    if (first) env.errors.dropMessages();
    at = element.next;
    env.endElement(at);
  }
}

CompactText renderDocument(std::u32string_view sourceName, TextView normalised, std::uint32_t nestingBound,
                           ErrorRecording recording) {
  Arena arena;
  Env env(arena);
  env.grammar = &morvaneGrammar();
  env.nestingBound = nestingBound;
  // The document is parsed, and its comments removed and rendered, element
  // by element: each element goes to the renderer as it is read, which gives
  // the text of the whole tree without keeping the list of its elements.
  CompactText rendered(normalised.size() + 64);  // the text is rarely longer than the document
  RenderedText sink(rendered, std::clamp<std::size_t>(normalised.size() / 16, 256, RenderedText::kLongestPiece));
  DocumentStream stream(sink);
  env.documentStream = &stream;
  streamDocument(documentStart(normalised, env, recording), env, stream, sourceName);
  sink.settle();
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
    result = pipeline::splitLinesIntoSentences(pipeline::renderTree(tree));
  });
  return result;
}

}  // namespace morvane
