#include "macros/def_arguments.hpp"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "combinators/remembered_loop.hpp"
#include "macros/argument_item.hpp"
#include "macros/control_word.hpp"
#include "macros/memo_kinds.hpp"
#include "scan/blanks.hpp"
#include "scan/keywords.hpp"
#include "scan/names.hpp"
#include "scan/tokens.hpp"

namespace morvane::macros {
namespace {

bool isBlankDelimiter(const Tex& node) {
  return node.kind == TexKind::DefArg && node.as<TexDefArg>().delimiterText.view() == U" ";
}
bool isHashBrace(const Tex& node) {
  return node.kind == TexKind::DefArgExp && node.as<TexDefArgExp>().parameterNumber == 0;
}

template <class T>
Reply<T> labelledStep(Reply<T> r, Env& env) {
  return labelled(std::move(r), env, defArgumentsErrorMessage());
}

/// Where the next paragraph break of the delimiter text `d` lies from `from`
/// on: a run of two or more line ends, which only a "\par" or a blank line of
/// the parameter text gives (line ends that follow one another there are read
/// as one piece). Its start, or the size of `d`, and its length.
std::pair<std::size_t, std::size_t> paragraphBreakIn(TextView d, std::size_t from) {
  for (std::size_t i = from; i < d.size();) {
    std::size_t end = i;
    std::size_t lineEnds = 0;
    while (end < d.size() && (d[end] == U'\n' || d[end] == U'\r')) {
      const char32_t partner = d[end] == U'\n' ? U'\r' : U'\n';
      end += end + 1 < d.size() && d[end + 1] == partner ? 2 : 1;
      ++lineEnds;
    }
    if (lineEnds >= 2) return {i, end - i};
    i = end == i ? i + 1 : end;
  }
  return {d.size(), 0};
}

bool holdsParagraphBreak(TextView d) { return paragraphBreakIn(d, 0).second != 0; }

/// The text match of the delimiter text `d`, piece by piece: a paragraph break
/// in it matches those line ends as they stand (a blank line), or else an
/// explicit "\par" that no letter follows, which takes those four characters
/// alone; the other characters match as they stand. `paragraphs` tells
/// whether `d` holds a paragraph break.
Reply<TextView> delimiterMatch(const Cursor& at, Env& env, TextView d, bool paragraphs) {
  if (!paragraphs) return keyword(at, env, d);
  auto [breakAt, breakLength] = paragraphBreakIn(d, 0);
  Reply<TextView> sofar = succeed(at, d, false, env.noError(at));
  for (std::size_t from = 0; from < d.size();) {
    if (breakAt > from) {
      sofar = then(sofar, keyword(sofar.next, env, d.substr(from, breakAt - from)), env);
      if (!sofar.ok) return sofar;
    }
    if (breakLength == 0) break;
    const Cursor& here = sofar.next;
    auto paragraph = orElse(keyword(here, env, d.substr(breakAt, breakLength)), env, [&] {
      auto par = tentative(scan::controlWordKeyword(here, env, scan::kCsPar.view()));
      return par.ok ? succeed(par.next, d, true, par.error) : failAs<TextView>(par);
    });
    sofar = then(sofar, paragraph, env);
    if (!sofar.ok) return sofar;
    from = breakAt + breakLength;
    std::tie(breakAt, breakLength) = paragraphBreakIn(d, from);
  }
  sofar.value = d;
  return sofar;
}

/// One or more blank items, all dropped; tentative.
Reply<Unit> blankDelimiter(const Cursor& at, Env& env) {
  auto first = scan::blankItem(at, env);
  if (!first.ok) return tentative(failAs<Unit>(first));
  auto rest = manyFold(
      first.next, env, [&](const Cursor& c) { return scan::blankItem(c, env); }, [](const Text&) {});
  return tentative(then(first, rest, env));
}

/// The tentative text match of d, then "{" ahead: once d matched, a missing
/// brace fails after consuming d.
Reply<Unit> delimiterBeforeBrace(const Cursor& at, Env& env, TextView d, bool paragraphs) {
  auto match = tentative(delimiterMatch(at, env, d, paragraphs));
  if (!match.ok) return failAs<Unit>(match);
  auto brace = lookAhead(match.next, env, openBraceKeyword(match.next, env));
  auto r = then(match, brace, env);
  if (!r.ok) return failAs<Unit>(r);
  return succeed(r.next, Unit{}, r.consumed, r.error);
}

/// The closing-brace check: blanks and '}' ahead; consumes nothing, never fails.
bool closingBraceCheck(const Cursor& at, Env& env) {
  return tentative(lookAhead(at, env, scan::closingBraceAhead(at, env))).ok;
}

enum class EndTest { OpenBrace, BlanksBeforeBrace, DelimiterBeforeBrace, BlankDelimiter, Delimiter };

/// Items up to the end test, labelled; what the end test consumed belongs to no item.
Reply<std::vector<const Tex*>> itemsUpTo(const Cursor& at, Env& env, Mode mode, EndTest test, TextView d) {
  std::vector<const Tex*> items;
  const bool paragraphs = holdsParagraphBreak(d);
  auto end = [&](const Cursor& c) -> Reply<Unit> {
    switch (test) {
      case EndTest::OpenBrace: {
        auto r = openBraceAhead(c, env);
        return r.ok ? succeed(r.next, Unit{}, false, r.error) : failAs<Unit>(r);
      }
      case EndTest::BlanksBeforeBrace: {
        auto r = blanksBeforeBrace(c, env);
        return r.ok ? succeed(r.next, Unit{}, r.consumed, r.error) : failAs<Unit>(r);
      }
      case EndTest::DelimiterBeforeBrace:
        return delimiterBeforeBrace(c, env, d, paragraphs);
      case EndTest::BlankDelimiter:
        return blankDelimiter(c, env);
      case EndTest::Delimiter: {
        auto r = tentative(delimiterMatch(c, env, d, paragraphs));
        return r.ok ? succeed(r.next, Unit{}, r.consumed, r.error) : failAs<Unit>(r);
      }
    }
    return fail<Unit>({}, false);
  };
  // Remembered like a group's items, by the mode, the end test and its
  // delimiter: an unclosed argument before each of many calls would otherwise
  // have each call read the rest of the input. The mode and the test stand
  // first in the tag, so two tags are equal only when all three are. (Only
  // where no errors are recorded; the tag is not needed otherwise.)
  TextView tag;
  if (!env.errors.on()) {
    std::u32string key{static_cast<char32_t>(mode), static_cast<char32_t>(test)};
    key.append(d);
    tag = Text::copy(key, env.arena).view();
  }
  auto loop = rememberedManyTillFold(
      at, env, memo::kDelimitedItems, [&](const Cursor& c) { return tentative(argumentItem(c, env, mode)); }, end,
      [&](const Tex* node) { items.push_back(node); }, tag);
  if (!loop.ok) return labelledStep(failAs<std::vector<const Tex*>>(loop), env);
  return labelledStep(succeed(loop.next, std::move(items), loop.consumed, loop.error), env);
}

/// One reading of a call's arguments along its parameter text, step by step:
/// where the next step starts and whether input was consumed so far, and
/// the argument lists read. Each step reads the part of the parameter text
/// at `i_` and says true when the reading ends there, with its reply in
/// `reply_`.
class ArgumentReading {
 public:
  ArgumentReading(const Cursor& at, Env& env, Mode mode, NodeList parameterText)
      : env_(env), mode_(mode), text_(parameterText), sofar_(succeed(at, Unit{}, false, env.noError(at))) {}

  Reply<ArgumentLists> run() {
    while (i_ < text_.size()) {
      const Tex& node = *text_[i_];
      if (node.kind == TexKind::DefArg) {
        if (delimiter(node.as<TexDefArg>().delimiterText.view())) return std::move(reply_);
        continue;
      }
      if (node.kind != TexKind::DefArgExp) defArgumentsFailure(&node, text_.span().subspan(i_ + 1));
      if (parameter(node)) return std::move(reply_);
    }
    return done();
  }

 private:
  /// Shapes 2 and 3: a leading blank delimiter or delimiter text.
  bool delimiter(TextView d) {
    const Cursor& cur = sofar_.next;
    Reply<Unit> step;
    if (d == U" ") {
      step = labelledStep(blankDelimiter(cur, env_), env_);
    } else {
      auto match = labelledStep(delimiterMatch(cur, env_, d, holdsParagraphBreak(d)), env_);
      step = match.ok ? succeed(match.next, Unit{}, match.consumed, match.error) : failAs<Unit>(match);
    }
    if (!step.ok) return failed(step);
    advance(step);
    ++i_;
    return false;
  }

  /// A parameter, with what follows it in the parameter text.
  bool parameter(const Tex& node) {
    const std::size_t n = text_.size();
    const bool last = i_ + 1 == n;
    if (last && isHashBrace(node)) return hashBraceAlone();
    const Tex* next = last ? nullptr : text_[i_ + 1];
    const bool oneItem = last || (next->kind != TexKind::DefArg && next->kind != TexKind::DefArgExp) ||
                         (next->kind == TexKind::DefArgExp && !isHashBrace(*next));
    if (oneItem) return oneItemArgument();
    if (next->kind == TexKind::DefArgExp) return upToHashBrace();
    if (isBlankDelimiter(*next)) return upToBlank();
    return upToDelimiterText();
  }

  /// Shape 4: "#{" with no parameter before it.
  bool hashBraceAlone() {
    auto scan = defArgumentsScanFailure(sofar_.next, env_);
    if (!scan.ok) return failed(scan);
    advance(scan);
    return end(done());
  }

  /// Shapes 5 and 6: the argument is one item.
  bool oneItemArgument() {
    const Cursor& cur = sofar_.next;
    if (closingBraceCheck(cur, env_)) return cutShort(text_.size() - i_);
    auto item = labelledStep(tentative(argumentItem(cur, env_, mode_)), env_);
    if (!item.ok) return failed(item);
    result_.push_back({item.value});
    advance(item);
    ++i_;
    return false;
  }

  /// Shape 7: #n#{.
  bool upToHashBrace() {
    const Cursor& cur = sofar_.next;
    if (closingBraceCheck(cur, env_)) return cutShort(2);
    auto items = itemsUpTo(cur, env_, mode_, EndTest::OpenBrace, {});
    if (!items.ok) return failed(items);
    result_.push_back(std::move(items.value));
    advance(items);
    return end(done());
  }

  /// Shapes 8 and 10: a blank delimiter after the parameter, then "#{" or not.
  bool upToBlank() {
    const std::size_t n = text_.size();
    const Cursor& cur = sofar_.next;
    const bool braceAfter = i_ + 2 < n && isHashBrace(*text_[i_ + 2]);
    if (closingBraceCheck(cur, env_)) return cutShort(braceAfter ? 2 : n - i_ - 1);
    auto items = itemsUpTo(cur, env_, mode_, braceAfter ? EndTest::BlanksBeforeBrace : EndTest::BlankDelimiter, {});
    if (!items.ok) return failed(items);
    result_.push_back(std::move(items.value));
    advance(items);
    if (braceAfter) return end(done());  // shape 8
    i_ += 2;                             // shape 10
    return false;
  }

  /// Shapes 9 and 11: the delimiter is the run of delimiter texts after the
  /// parameter, up to a blank delimiter, a parameter or the end.
  bool upToDelimiterText() {
    const std::size_t n = text_.size();
    const Cursor& cur = sofar_.next;
    std::u32string d;
    std::size_t j = i_ + 1;
    for (; j < n && text_[j]->kind == TexKind::DefArg && !isBlankDelimiter(*text_[j]); ++j)
      d += text_[j]->as<TexDefArg>().delimiterText.view();
    const bool braceAfter = j < n && isHashBrace(*text_[j]);
    if (closingBraceCheck(cur, env_)) return cutShort(braceAfter ? 2 : n - i_ - 1);
    auto items = itemsUpTo(cur, env_, mode_, braceAfter ? EndTest::DelimiterBeforeBrace : EndTest::Delimiter, d);
    if (!items.ok) return failed(items);
    result_.push_back(std::move(items.value));
    advance(items);
    if (braceAfter) return end(done());  // shape 9
    i_ = j;                              // shape 11
    return false;
  }

  Reply<ArgumentLists> done() { return succeed(sofar_.next, std::move(result_), sofar_.consumed, sofar_.error); }
  bool end(Reply<ArgumentLists> reply) {
    reply_ = std::move(reply);
    return true;
  }
  template <class S>
  bool failed(const S& step) {
    return end(failAs<ArgumentLists>(then(sofar_, step, env_)));
  }
  template <class S>
  void advance(const S& step) {
    const auto joined = then(sofar_, step, env_);
    sofar_ = succeed(joined.next, Unit{}, joined.consumed, joined.error);
  }
  /// The call ends before the rest of its arguments: `emptyArguments` empty ones.
  bool cutShort(std::size_t emptyArguments) {
    for (auto& list : emptyArgumentLists(static_cast<std::int64_t>(emptyArguments))) result_.push_back(std::move(list));
    return end(done());
  }

  Env& env_;
  const Mode mode_;
  const NodeList text_;
  std::size_t i_ = 0;
  Reply<Unit> sofar_;
  ArgumentLists result_;
  Reply<ArgumentLists> reply_;
};

}  // namespace

Reply<ArgumentLists> defArgumentParser(const Cursor& at, Env& env, Mode mode, NodeList parameterText) {
  return ArgumentReading(at, env, mode, parameterText).run();
}

}  // namespace morvane::macros
