// The conversion pipeline: normalise the input; parse it, remove comments and
// render, element by element: each element of the document goes to the
// renderer (RenderedText) as soon as it is read, and the items of the
// document's body one by one (DocumentStream); then tidy the text and drop
// its leading blanks. A tree read whole (readExpr) has its elements rendered
// by the same renderer (renderTree).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "combinators/env.hpp"
#include "model/tex.hpp"
#include "pipeline/latin1_output.hpp"

namespace morvane::pipeline {

/// The grammar with every reader the system has.
const Grammar& morvaneGrammar();

/// Parses `text` from line 1, column 1 with the initial state and yields the
/// document's `Tex` node; stops the run with "No match: " when no element can be read.
const Tex* readExpr(std::string_view sourceName, TextView text, Env& env);

/// Comment removal, rendering, tidying and the drop of leading blanks of a
/// document's node as readExpr yields it.
std::u32string renderTree(const Tex* tree);

/// True for a space, a line feed and a carriage return.
inline bool leadingBlank(char32_t c) { return c == U' ' || c == U'\n' || c == U'\r'; }

/// When a conversion records parse errors. The program records them only to
/// report that no element can be read (`ToReport`), and its readers take the
/// quick ways that errors not recorded allow; `Always` records them from the
/// start, so that every reader takes its exact way. Both give the same text:
/// tests convert in both.
enum class ErrorRecording : std::uint8_t { ToReport, Always };

/// `morvane` without the large stack (the caller provides the stack, which
/// holds `nestingBound` levels).
std::u32string convert(std::u32string_view sourceName, std::u32string_view document, std::uint32_t nestingBound);
/// `convert` of a document of ISO 8859-1 bytes that the caller gives up, to
/// the bytes the program writes: `latin1Output` of the text and a line feed.
Bytes convertLatin1(std::u32string_view sourceName, Latin1Document document, std::uint32_t nestingBound,
                    ErrorRecording recording = ErrorRecording::ToReport);

}  // namespace morvane::pipeline
