#include "pipeline/conversion.hpp"

#include <string>

#include "dispatch/install.hpp"
#include "environments/install.hpp"
#include "math/install.hpp"
#include "morvane/morvane.hpp"
#include "parser/element.hpp"
#include "parser/groups.hpp"
#include "pipeline/large_stack.hpp"
#include "pipeline/read_text_file.hpp"
#include "pipeline/sentences.hpp"
#include "pipeline/text_passes.hpp"
#include "render/remove_comments.hpp"
#include "render/show_morvane.hpp"
#include "scan/blanks.hpp"

namespace morvane::pipeline {

const Grammar& morvaneGrammar() {
  static const Grammar grammar = [] {
    Grammar g;
    g.parseExpr = &parser::parseExpr;
    g.parseGroupArg = &parser::parseGroupArg;
    dispatch::install(g);
    environments::install(g);
    math::install(g);
    return g;
  }();
  return grammar;
}

const Tex* readExpr(std::string_view sourceName, TextView text, Env& env) {
  const Cursor start{Input::document(text, env.arena), initialState()};
  env.rewrites.setDocumentLength(text.size());
  // A parse error is printed only when not even one element can be read, and
  // that happens only when the document holds nothing but blanks. Otherwise
  // errors are not recorded at all.
  env.errors.setOn(false);
  env.errors.setOn(scan::parseBlanks(start, env).next.input.atEnd());
  auto document = parser::parseDocument(start, env);
  if (!document.ok) {
    throw Fatal(std::string(messages::kNoMatch) + formatParseError(document.error, env.errors, sourceName));
  }
  return document.value;
}

std::u32string renderTree(const Tex* tree, Arena& arena) {
  const NodeList cleaned = render::removeComments(NodeList(&tree, 1), arena);
  std::u32string text = removeDSpaces(replaceT(render::showMorvane(*cleaned[0])));
  std::size_t leading = 0;
  while (leading < text.size() && leadingBlank(text[leading])) ++leading;
  text.erase(0, leading);
  return text;
}

std::u32string convert(std::u32string_view sourceName, std::u32string_view document) {
  const std::u32string normalised = removeDSpaces2(replaceTBeforeParsing(document));
  Arena arena;
  Env env(arena);
  env.grammar = &morvaneGrammar();
  const Tex* tree = readExpr(latin1(sourceName), normalised, env);
  return renderTree(tree, arena);
}

}  // namespace morvane::pipeline

namespace morvane {

std::u32string morvane(std::u32string_view sourceName, std::u32string_view document) {
  std::u32string result;
  pipeline::runOnLargeStack([&] { result = pipeline::convert(sourceName, document); });
  return result;
}

std::u32string morvaneFile(const std::string& path) {
  // The file's text is parsed as read: no normalisation before parsing.
  const std::u32string text = pipeline::readTextFile(path);
  std::u32string result;
  pipeline::runOnLargeStack([&] {
    Arena arena;
    Env env(arena);
    env.grammar = &pipeline::morvaneGrammar();
    const Tex* tree = pipeline::readExpr(path, text, env);
    result = pipeline::splitLinesIntoSentences(pipeline::renderTree(tree, arena));
  });
  return result;
}

}  // namespace morvane
