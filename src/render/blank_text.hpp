// Blank-text cleaning: how the renderer prints the blank text a node keeps in
// front of it. Comments and carriage returns go (`stripBlankComments`), then
// the leading run of blanks becomes one character (`collapseBlanks`). A blank
// of spaces and line feeds alone therefore prints as one space, and a comment
// swallows the line end that closes it.
#pragma once

#include <string>

#include "model/text.hpp"
#include "render/text_out.hpp"

namespace morvane::render {

/// Appends `text` without carriage returns and without "%" comments, each with
/// the line feed that ends it; a "%" that no line feed follows drops the rest.
void stripBlankComments(TextView text, TextOut& out);
std::u32string stripBlankComments(TextView text);

/// Appends `text` with its leading run of blanks (spaces, line feeds, ties and,
/// where the run allows, carriage returns) replaced by one character: a line
/// feed when the run holds a line feed and no tie and text follows it, else a space.
void collapseBlanks(TextView text, TextOut& out);
std::u32string collapseBlanks(TextView text);

/// False for a space and a line feed, true for every other character.
constexpr bool notSpaceOrNewline(char32_t c) { return c != U' ' && c != U'\n'; }

/// Appends `collapseBlanks(stripBlankComments(blank))`, the blank as a node prints it.
void appendCleanedBlank(TextView blank, TextOut& out);
std::u32string cleanedBlank(TextView blank);

}  // namespace morvane::render
