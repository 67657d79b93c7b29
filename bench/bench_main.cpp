// Benchmarks: whole conversions of sample documents, many small conversions
// in a row, and the hot paths of the parser (the element alternatives on a
// letter, text put in front of a large input, definitions entering the parser
// state). They report throughput; no test asserts a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combinators/env.hpp"
#include "dispatch/argument_counts.hpp"
#include "dispatch/keyword_chain.hpp"
#include "model/tex_state.hpp"
#include "morvane/morvane.hpp"
#include "parser/element.hpp"
#include "pipeline/conversion.hpp"
#include "render/command_names.hpp"
#include "render/vocabulary.hpp"

namespace {

using namespace morvane;

std::u32string readSample(const std::string& name) {
  std::ifstream in(std::string(MORVANE_SAMPLES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return fromLatin1(bytes.str());
}

std::u32string repeatTo(const std::u32string& text, std::size_t size) {
  std::u32string out;
  out.reserve(size + text.size());
  while (out.size() < size) out += text;
  out.resize(size);
  return out;
}

void convertSample(benchmark::State& state, const char* sample) {
  const std::u32string doc = repeatTo(readSample(sample), static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(morvane::morvane(U"bench", doc));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(doc.size()));
}
BENCHMARK_CAPTURE(convertSample, prose, "prose.tex")
    ->Arg(1 << 20)
    ->Arg(5 << 20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Commands, formulas, environments and the document's own macros.
BENCHMARK_CAPTURE(convertSample, chapter, "chapter.tex")->Arg(1 << 20)->UseRealTime()->Unit(benchmark::kMillisecond);

// The name tables every command is looked up in: keyword levels, argument
// counts, text symbols and the renderer's commands; hits and misses.
void commandNameLookups(benchmark::State& state) {
  static const TextView kNames[] = {U"section", U"label",     U"emph",    U"textbf",     U"cite",       U"ref",
                                    U"item",    U"centering", U"toprule", U"newcommand", U"myOwnMacro", U"alpha",
                                    U"ss",      U"footnote",  U"url",     U"noindent"};
  static const TextView kFullNames[] = {
      U"\\section", U"\\label",      U"\\emph",       U"\\textbf", U"\\cite", U"\\ref",      U"\\item", U"\\centering",
      U"\\toprule", U"\\newcommand", U"\\myOwnMacro", U"\\alpha",  U"\\ss",   U"\\footnote", U"\\url",  U"\\noindent"};
  for (auto _ : state) {
    int found = 0;
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      found += dispatch::keywordLevelOf(kNames[i]) != dispatch::Level::None;
      found +=
          dispatch::commandArgumentCount(kNames[i]).value_or(0) + dispatch::commandOptionCount(kNames[i]).value_or(0);
      found += render::isTextSymbolName(kNames[i]) + render::isFontSwitchName(kNames[i]);
      found += render::isRendererCommandName(kFullNames[i]);
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kNames)));
}
BENCHMARK(commandNameLookups);

// Unclosed openers before a long text: each must cost one reading of the text.
void unclosedBraces(benchmark::State& state) {
  const std::u32string doc =
      std::u32string(static_cast<std::size_t>(state.range(0)), U'{') + std::u32string(100000, U'x');
  for (auto _ : state) benchmark::DoNotOptimize(morvane::morvane(U"bench", doc));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(unclosedBraces)->Arg(1000)->Arg(4000)->UseRealTime()->Unit(benchmark::kMillisecond);

// One element: the alternatives tried on a letter after a blank, with errors
// recorded (every alternative runs) and without (the fast path).
void elementOnLetter(benchmark::State& state) {
  std::u32string doc;
  for (int i = 0; i < 50000; ++i) doc += U" a";
  const bool errorsOn = state.range(0) != 0;
  for (auto _ : state) {
    Arena arena;
    Env env(arena);
    env.errors.setOn(errorsOn);
    env.grammar = &pipeline::morvaneGrammar();
    Cursor at{Input::document(doc, arena), initialState()};
    for (int i = 0; i < 50000; ++i) at = parser::texExpr(at, env).next;
    benchmark::DoNotOptimize(at);
  }
  state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(elementOnLetter)->ArgName("errors")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 100,000 short texts put in front of a 5 MB input, each read through.
void rewriteAndRead(benchmark::State& state) {
  const std::u32string doc(5 << 20, U'x');
  static const std::u32string inserted = U"abc";
  for (auto _ : state) {
    Arena arena;
    Env env(arena);
    Cursor at{Input::document(doc, arena), initialState()};
    for (int i = 0; i < 100000; ++i) {
      at = env.rewrite(at, inserted);
      for (int k = 0; k < 4; ++k) at.input.advance();  // the inserted text and one document character
    }
    benchmark::DoNotOptimize(at);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(rewriteAndRead)->Unit(benchmark::kMillisecond);

// 10,000 definitions entering the macro table.
void definitions(benchmark::State& state) {
  for (auto _ : state) {
    Arena arena;
    TexState s = initialState();
    for (int i = 0; i < 10000; ++i) {
      std::u32string name = U"\\m";
      for (int v = i; v > 0; v /= 26) name.push_back(U'a' + v % 26);
      s = s.withMacro(Text::copy(name, arena), emptyNode(), arena);
    }
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(definitions)->Unit(benchmark::kMillisecond);

// Many small library calls in a row, as an editor converts a paragraph at a
// time: each paragraph of three samples is a document of its own.
void smallCalls(benchmark::State& state) {
  std::vector<std::u32string> paragraphs;
  for (const char* sample : {"chapter.tex", "history-essay.tex", "optimisation-paper.tex"}) {
    const std::u32string text = readSample(sample);
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t end = std::min(text.find(U"\n\n", from), text.size());
      if (end > from) paragraphs.push_back(text.substr(from, end - from));
      from = end + 2;
    }
  }
  for (auto _ : state)
    for (const std::u32string& paragraph : paragraphs) benchmark::DoNotOptimize(morvane::morvane(U"bench", paragraph));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(paragraphs.size()));
}
BENCHMARK(smallCalls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
