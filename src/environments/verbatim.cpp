#include "environments/verbatim.hpp"

#include <algorithm>

#include "scan/keywords.hpp"
#include "scan/verbatim_text.hpp"

namespace morvane::environments {
namespace {

/// The opening text, then the raw text up to the first `closeText`. Not
/// inlined: every raw text form's reader would hold a copy of it.
[[gnu::noinline, gnu::noclone]] Reply<const Tex*> openedRawText(const Cursor& at, Env& env, Point start, Text blank,
                                                                TextView openText, TextView closeText, TexKind kind) {
  auto open = keyword(at, env, openText);
  if (!open.ok) return failAs<const Tex*>(open);
  auto text = then(open, scan::textUpToEnd(open.next, env, closeText), env);
  if (!text.ok) return failAs<const Tex*>(text);
  const Tex* node = makeTextNode(env.arena, kind, start, text.next.point(), text.value, blank);
  return succeed(text.next, node, true, text.error);
}

/// openedRawText, where the text at hand may begin with `openText`.
Reply<const Tex*> rawTextEnvironment(const Cursor& at, Env& env, Point start, Text blank, TextView openText,
                                     TextView closeText, TexKind kind) {
  // Every "\begin" is asked for each raw text opening in turn. Without errors
  // to show, an opening that the text at hand tells apart fails as the
  // keyword fails there, having consumed the characters that matched, but
  // without passing them one by one.
  if (!env.errors.on()) {
    const TextView rest = at.input.segmentRest();
    if (rest.size() >= openText.size()) {
      // Mostly the first character matches (a backslash) and the last does not.
      if (rest[0] == openText[0] && rest[openText.size() - 1] != openText.back())
        return fail<const Tex*>(ParseError{}, true);
      const auto differs = std::mismatch(openText.begin(), openText.end(), rest.begin()).first;
      if (differs != openText.end()) return fail<const Tex*>(ParseError{}, differs != openText.begin());
    }
  }
  return openedRawText(at, env, start, blank, openText, closeText, kind);
}

}  // namespace

Reply<Text> verbCommand(const Cursor& at, Env& env) {
  auto word = keyword(at, env, scan::kCsVerb.view());
  if (!word.ok) return failAs<Text>(word);
  return then(word, scan::verbDelimitedText(word.next, env), env);
}

Reply<const Tex*> verbatimAlternative(const Cursor& at, Env& env, Mode, Point start, Text blank) {
  // Every "\begin" is asked for this alternative first. Without errors to
  // show, where the text at hand begins with neither form, the environment
  // fails without consuming input and the inline form as its keyword fails:
  // having consumed the characters that matched.
  if (!env.errors.on()) {
    const TextView rest = at.input.segmentRest();
    const TextView open = scan::kBeginVerbatim.view();
    const TextView verb = scan::kCsVerb.view();
    if (rest.size() >= open.size() &&
        (rest[open.size() - 1] != open.back() || !std::equal(open.begin(), open.end(), rest.begin()))) {
      const auto differs = std::mismatch(verb.begin(), verb.end(), rest.begin()).first;
      if (differs != verb.end()) return fail<const Tex*>(ParseError{}, differs != verb.begin());
    }
  }
  auto environment = tentative(rawTextEnvironment(at, env, start, blank, scan::kBeginVerbatim.view(),
                                                  scan::kEndVerbatim.view(), TexKind::Verbatim));
  return orElse(environment, env, [&] {
    auto text = verbCommand(at, env);
    if (!text.ok) return failAs<const Tex*>(text);
    const Tex* node = texVerbatim(env.arena, start, text.next.point(), text.value, blank);
    return succeed(text.next, node, true, text.error);
  });
}

Reply<const Tex*> allttEnvironment(const Cursor& at, Env& env, Mode, Point start, Text blank) {
  return rawTextEnvironment(at, env, start, blank, scan::kBeginAlltt.view(), scan::kEndAlltt.view(),
                            TexKind::VerbatimAllTT);
}

Reply<const Tex*> lstlistingEnvironment(const Cursor& at, Env& env, Mode, Point start, Text blank) {
  return rawTextEnvironment(at, env, start, blank, scan::kBeginLstlisting.view(), scan::kEndLstlisting.view(),
                            TexKind::VerbatimListing);
}

Reply<const Tex*> algorithmicBody(const Cursor& at, Env& env, Mode, Point start, Text blank) {
  return rawTextEnvironment(at, env, start, blank, scan::kEndAlgorithmic.view(), scan::kEndAlgorithmic.view(),
                            TexKind::VerbatimListing);
}

Reply<const Tex*> algorithm2eBody(const Cursor& at, Env& env, Mode, Point start, Text blank) {
  return rawTextEnvironment(at, env, start, blank, scan::kEndAlgorithm2e.view(), scan::kEndAlgorithm2e.view(),
                            TexKind::VerbatimListing);
}

}  // namespace morvane::environments
