// The conversion's quick ways against the exact reading, on generated
// documents. Without errors recorded the document's body, and the body of an
// environment that is one of its items, is rendered as it is read, and runs
// of plain elements between elements are rendered without their nodes; with
// errors recorded every element is read and rendered whole. Both must print
// the same bytes, or stop with the same message; and so must the document
// read whole as one tree whose elements are rendered afterwards.
#include <gtest/gtest.h>

#include <string>

#include "generated_text.hpp"
#include "harness.hpp"
#include "morvane/morvane.hpp"
#include "pipeline/conversion.hpp"
#include "pipeline/text_passes.hpp"

namespace morvane::pipeline {
namespace {

constexpr std::uint64_t kCases = 500;            // documents per property
constexpr std::size_t kMaxPieces = 12;           // pieces before, in and after the body each
constexpr std::uint32_t kDocumentNesting = 200;  // far more than such documents reach

// Text around and in a body: environments whose bodies stream and those
// whose do not, accents that wait for the node after them, definitions,
// and what ends or breaks a run.
constexpr std::u32string_view kPieces[] = {U"a",
                                           U"b",
                                           U" ",
                                           U"x y",
                                           U"1",
                                           U",",
                                           U"\n",
                                           U"\n\n",
                                           U"\\par ",
                                           U"%c\n",
                                           U"{",
                                           U"}",
                                           U"[",
                                           U"]",
                                           U"$x$",
                                           U"\\begin{itemize}\\item a\\end{itemize}",
                                           U"\\begin{itemize}",
                                           U"\\item ",
                                           U"\\end{itemize}",
                                           U"\\begin{enumerate}\\item[a] b\\end{enumerate}",
                                           U"\\begin{multicols}{2}[H] x\\end{multicols}",
                                           U"\\begin{multicols}{3}",
                                           U"\\end{multicols}",
                                           U"\\begin{center}c\\end{center}",
                                           U"\\begin{center}",
                                           U"\\end{center}",
                                           U"\\begin{abstract}t\\end{abstract}",
                                           U"\\begin{tabular}{ll}a&b\\\\\\end{tabular}",
                                           U"\\begin{figure}f\\end{figure}",
                                           U"\\begin{x}",
                                           U"\\end{x}",
                                           U"\\'",
                                           U"\\'e",
                                           U"\\\"{o}",
                                           U"\\^",
                                           U"\\def\\a{A}",
                                           U"\\a",
                                           U"\\newenvironment{e}{[}{]}",
                                           U"\\begin{e}in\\end{e}",
                                           U"\\section{S}",
                                           U"\\textbf{t}",
                                           U"\\verb|v|",
                                           U"\\begin{verbatim}v\\end{verbatim}",
                                           U"\\begin{document}",
                                           U"\\end{document}",
                                           U"\\emph{",
                                           U"\\footnote{n}",
                                           U"\\label{l}",
                                           U"\\ss",
                                           U"\\\\"};

/// Pieces, mostly with a "document" environment of pieces after them, and pieces.
std::u32string generatedDocument(std::uint64_t seed) {
  test::TextGenerator draw(seed);
  std::u32string document = draw.pieces(kPieces, kMaxPieces);
  if (draw.below(4) != 0) document += U"\\begin{document}" + draw.pieces(kPieces, kMaxPieces) + U"\\end{document}";
  document += draw.pieces(kPieces, kMaxPieces);
  return document;
}

/// The program's output for `document`, or its fatal stop.
std::string converted(const std::u32string& document, ErrorRecording recording) {
  Latin1Document bytes(document.size());
  for (std::size_t i = 0; i < document.size(); ++i) bytes.bytes()[i] = static_cast<char>(document[i]);
  bytes.size = document.size();
  // Documents of a few dozen pieces nest too little to need the program's large stack.
  try {
    return std::string(convertLatin1(U"t", std::move(bytes), kDocumentNesting, recording).view());
  } catch (const Fatal& stop) {
    return std::string("stop: ") + stop.what();
  }
}

/// The text of `document` read whole as a tree, then rendered, or its fatal stop.
std::string renderedTree(const std::u32string& document) {
  Arena arena;
  Env env(arena);
  env.grammar = &morvaneGrammar();
  env.nestingBound = kDocumentNesting;
  try {
    return latin1(renderTree(readExpr("t", normaliseForParsing(document), env)));
  } catch (const Fatal& stop) {
    return std::string("stop: ") + stop.what();
  }
}

/// The text of `document` rendered as it is read, or its fatal stop.
std::string streamed(const std::u32string& document) {
  try {
    return latin1(convert(U"t", document, kDocumentNesting));
  } catch (const Fatal& stop) {
    return std::string("stop: ") + stop.what();
  }
}

TEST(StreamedBodies, PrintWhatTheWholeTreePrints) {
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const std::u32string document = generatedDocument(seed);
    ASSERT_EQ(converted(document, ErrorRecording::ToReport), converted(document, ErrorRecording::Always))
        << "seed " << seed << ": " << test::shownText(document);
  }
}

TEST(StreamedBodies, PrintWhatTheTreeReadFirstPrints) {
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const std::u32string document = generatedDocument(seed);
    ASSERT_EQ(streamed(document), renderedTree(document)) << "seed " << seed << ": " << test::shownText(document);
  }
}

}  // namespace
}  // namespace morvane::pipeline
