// The conversion pipeline: normalise the input, parse it, remove comments,
// render the tree, tidy the text and drop its leading blanks.
#pragma once

#include <string>
#include <string_view>

#include "combinators/env.hpp"
#include "model/tex.hpp"

namespace morvane::pipeline {

/// The grammar with every reader the system has.
const Grammar& morvaneGrammar();

/// Parses `text` from line 1, column 1 with the initial state and yields the
/// document's `Tex` node; stops the run with "No match: " when no element can be read.
const Tex* readExpr(std::string_view sourceName, TextView text, Env& env);

/// Comment removal, rendering, tidying and the drop of leading blanks of a parsed tree.
std::u32string renderTree(const Tex* tree, Arena& arena);

/// True for a space, a line feed and a carriage return.
inline bool leadingBlank(char32_t c) { return c == U' ' || c == U'\n' || c == U'\r'; }

/// `morvane` without the large-stack thread (the caller provides the stack).
std::u32string convert(std::u32string_view sourceName, std::u32string_view document);
/// `convert` of a document the caller gives up: it is normalised in place, so
/// the run holds the document's characters once.
std::u32string convertOwned(std::u32string_view sourceName, std::u32string document);

}  // namespace morvane::pipeline
