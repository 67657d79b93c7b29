#include "register_commands/url_definitions.hpp"

#include <gtest/gtest.h>

#include "register_level.hpp"

namespace morvane::register_commands::test {
namespace {

using morvane::test::runLevelBoth;

constexpr auto kUrldef = &level<&urldefCommand>;

/// The printed meaning of \myurl with `urlBlank` before the url command, the
/// url command's name and its items.
std::string myurl(const std::string& urlBlank, const std::string& url, const std::string& items) {
  // The macro has 0 arguments and a body of one command with one argument. That argument is
  // printed as TexBraces for a text between bars too, so the delimiter of the input is lost. The
  // blank between the name and the url command becomes the last field of the url command.
  return R"(TexNewCommand (TexCommand "\\myurl" [] "") 0 Nothing [TexCommand ")" + url + R"(" [TexBraces "{" "}" [)" +
         items + R"(] ""] ")" + urlBlank + R"("] "")";
}
// The items of the text a.b/c: the url text is stored as one symbol per character, with no blank
// text on any of them.
const std::string kABC = R"(TexSymbol "a" "",TexSymbol "." "",TexSymbol "b" "",TexSymbol "/" "",TexSymbol "c" "")";

// Meaning and rest are left empty in failing rows, where the test does not look at them.
struct UrldefCase {
  const char* name;
  std::string input;  // starts with \urldef
  bool ok;            // a failure consumes nothing
  std::string meaning;
  std::string rest;
};
void PrintTo(const UrldefCase& c, std::ostream* os) { *os << c.name; }

class UrldefCommand : public testing::TestWithParam<UrldefCase> {};
TEST_P(UrldefCommand, DefinesAUrlMacro) {
  const auto& c = GetParam();
  for (Mode mode : {Mode::Tex, Mode::Math}) {
    const auto out = runLevelBoth(kUrldef, c.input, "\\myurl", nullptr, mode);
    EXPECT_EQ(out.ok, c.ok);
    EXPECT_FALSE(out.consumed && !out.ok);
    // Goes on with the other mode instead of leaving the test, so that both are checked even if
    // one fails.
    if (!out.ok || !c.ok) continue;
    EXPECT_EQ(out.value, "TexEmpty \"\"");
    EXPECT_EQ(out.meaning, c.meaning);
    EXPECT_EQ(out.rest, c.rest);
  }
}
// Where a blank may stand depends on the form. It is fine before the braced name and before a bare
// url command, where it is kept in the body, but it makes the command fail before a braced url
// command or before the text. Blanks in front of the closing brace or bar are dropped: "{a }"
// stores the symbol a alone. Braces inside the text nest, so "{a{b}c}" ends at the second closing
// brace.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrldefCommand,
    testing::Values(
        UrldefCase{"braced_name", "\\urldef{\\myurl}\\url{a.b/c} x", true, myurl("", "\\\\url", kABC), " x"},
        UrldefCase{"bare_name", "\\urldef\\myurl\\url{a.b/c}", true, myurl("", "\\\\url", kABC), ""},
        UrldefCase{"both_braced", "\\urldef {\\myurl}{\\url}{a.b/c}", true, myurl("", "\\\\url", kABC), ""},
        UrldefCase{"bars", "\\urldef\\myurl\\url|a.b/c|", true, myurl("", "\\\\url", kABC), ""},
        UrldefCase{"other_url_command", "\\urldef\\myurl\\path|a.b/c|", true, myurl("", "\\\\path", kABC), ""},
        UrldefCase{"blank_before_the_url_command", "\\urldef\\myurl \\url{a.b/c}", true, myurl(" ", "\\\\url", kABC),
                   ""},
        UrldefCase{"blank_before_the_text", "\\urldef\\myurl\\url {a.b}", false, "", ""},
        UrldefCase{"blank_before_a_braced_url_command", "\\urldef{\\myurl} {\\url}{a.b}", false, "", ""},
        UrldefCase{"group_in_the_text", "\\urldef\\myurl\\url{a{b}c}", true,
                   myurl("", "\\\\url", R"(TexSymbol "a" "",TexBraces "{" "}" [TexSymbol "b" ""] "",TexSymbol "c" "")"),
                   ""},
        UrldefCase{"blank_before_the_closing_brace", "\\urldef\\myurl\\url{a }", true,
                   myurl("", "\\\\url", R"(TexSymbol "a" "")"), ""},
        UrldefCase{"blank_before_the_closing_bar", "\\urldef\\myurl\\url|a |", true,
                   myurl("", "\\\\url", R"(TexSymbol "a" "")"), ""},
        UrldefCase{"unclosed_text", "\\urldef\\myurl\\url{a.b", false, "", ""},
        UrldefCase{"unclosed_braced_name", "\\urldef{\\myurl\\url{a.b}", false, "", ""},
        UrldefCase{"no_url_command", "\\urldef\\myurl{a.b}", false, "", ""}),
    morvane::test::caseName);

// The line end shows up three times: in the node left in the tree, behind the braces of the url
// text in the body, and as the last field of the definition.
TEST(UrldefCommand, KeepsTheBlankBeforeItInTheResultAndTheBody) {
  const auto out = runLevelBoth(kUrldef, "\n\\urldef\\myurl\\url{a}", "\\myurl");
  EXPECT_EQ(out.value, "TexEmpty \"\\n\"");
  EXPECT_EQ(out.meaning, R"(TexNewCommand (TexCommand "\\myurl" [] "") 0 Nothing [TexCommand "\\url" )"
                         R"([TexBraces "{" "}" [TexSymbol "a" ""] "\n"] ""] "\n")");
}

TEST(UrldefCommand, StoresLikeEveryDefinition) {
  // A protected name keeps its own meaning, the command is read all the same;
  // a built-in register becomes the new macro.
  const auto protectedName = runLevelBoth(kUrldef, "\\urldef\\url\\url{a.b}x", "\\url");
  EXPECT_TRUE(protectedName.ok);
  EXPECT_EQ(protectedName.rest, "x");
  EXPECT_TRUE(protectedName.stateUnchanged);
  EXPECT_EQ(runLevelBoth(kUrldef, "\\urldef\\parindent\\url{a}", "\\parindent").meaning,
            R"(TexNewCommand (TexCommand "\\parindent" [] "") 0 Nothing [TexCommand "\\url" )"
            R"([TexBraces "{" "}" [TexSymbol "a" ""] ""] ""] "")");
}

}  // namespace
}  // namespace morvane::register_commands::test
