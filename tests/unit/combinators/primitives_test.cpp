/*
 * Pins down how the basic readers report success, consumption and errors, and how the combinators
 * build on that. A reader gets a cursor and an Env and returns a reply with a value, the next
 * cursor, a consumed flag and an error; orElse, then and the folds decide from ok and consumed
 * which path to take and which errors to merge. A success can carry an error too, which shows only
 * when a later reader fails, so one table compares the final text of whole compositions. The tests
 * at the end drive RewriteBound, which turns endless rewriting into a Fatal stop.
 */
#include "combinators/primitives.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "harness.hpp"

namespace morvane {
namespace {

using test::Harness;

struct CommitCase {  // rest: input left after a success, or the error's column after a failure
  const char* name;
  const char* input;
  bool tentativeFirst;
  bool ok;
  bool consumed;
  const char* rest;
};
void PrintTo(const CommitCase& c, std::ostream* os) { *os << c.name; }

class KeywordOrAny : public testing::TestWithParam<CommitCase> {};

// keyword "\ab" or else any character.
TEST_P(KeywordOrAny, FollowsTheCommitRule) {
  const CommitCase& c = GetParam();
  Harness h(c.input);
  Cursor at = h.start();
  auto first = keyword(at, h.env, U"\\ab");
  // tentative turns a failure that consumed input into one that did not, which lets orElse try the
  // second alternative.
  if (c.tentativeFirst) first = tentative(first);
  auto r = orElse(first, h.env, [&] {
    auto a = satisfy(at, h.env, [](char32_t) { return true; });
    return a.ok ? succeed(a.next, TextView(U"any"), true, a.error) : failAs<TextView>(a);
  });
  EXPECT_EQ(r.ok, c.ok);
  EXPECT_EQ(r.consumed, c.consumed);
  if (r.ok) {
    EXPECT_EQ(Harness::rest(r.next), c.rest);
  }
}

// On \ax the keyword reads \a before it fails, so the choice is settled and the whole fails as
// consumed. With tentative the same input falls back to any character, which takes the backslash
// and leaves ax. On xy nothing was read, so the fallback runs without tentative.
INSTANTIATE_TEST_SUITE_P(Cases, KeywordOrAny,
                         testing::Values(CommitCase{"first_matches", "\\abc", false, true, true, "c"},
                                         CommitCase{"first_fails_after_consuming", "\\ax", false, false, true, ""},
                                         CommitCase{"tentative_first_falls_back", "\\ax", true, true, true, "ax"},
                                         CommitCase{"first_fails_empty", "xy", false, true, true, "y"},
                                         CommitCase{"both_fail_at_end", "", false, false, false, ""}),
                         test::caseName);

// The keyword begins at column 2 and the input ends after \pa, yet the error points to column 2,
// not to where reading stopped. The failure still counts as consumed.
TEST(Primitives, KeywordErrorStandsAtItsStart) {
  Harness h("x\\pa", test::kRecordErrors);
  Cursor at = h.start();
  auto x = satisfy(at, h.env, [](char32_t) { return true; });
  auto k = keyword(x.next, h.env, U"\\par");
  EXPECT_FALSE(k.ok);
  EXPECT_TRUE(k.consumed);
  EXPECT_EQ(h.shown(k.error), "\"t\" (line 1, column 2):\nunexpected end of input\nexpecting \"\\\\par\"");
}

// Both readers fail at the same place without consuming, so their expectations are joined in the
// order they were tried.
TEST(Primitives, AlternativesJoinExpectationsInOrder) {
  Harness h("#", test::kRecordErrors);
  Cursor at = h.start();
  auto letter = satisfyLabelled(
      at, h.env, [](char32_t c) { return c == 'a'; }, "letter");
  auto r = orElse(letter, h.env, [&] {
    return satisfyLabelled(
        at, h.env, [](char32_t c) { return c == '1'; }, "digit");
  });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(h.shown(r.error), "\"t\" (line 1, column 1):\nunexpected \"#\"\nexpecting letter or digit");
}

// keyword reads both characters, but the reply goes back to the cursor given as the first argument
// and reports nothing consumed.
TEST(Primitives, LookAheadKeepsTheCursor) {
  Harness h("ab");
  Cursor at = h.start();
  auto r = lookAhead(at, h.env, keyword(at, h.env, U"ab"));
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.consumed);
  EXPECT_EQ(Harness::rest(r.next), "ab");
}

// The forbidden reader succeeds on a, so the whole fails; the error stands after that character,
// at column 2, although nothing counts as consumed. The last argument turns the value read into
// the text of the message.
TEST(Primitives, NotFollowedByNamesTheValueAfterIt) {
  Harness h("a", test::kRecordErrors);
  Cursor at = h.start();
  auto r = notFollowedBy(
      at, h.env, [&](const Cursor& c) { return satisfy(c, h.env, [](char32_t) { return true; }); },
      [](char32_t c) { return showCharLiteral(c); });
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.consumed);
  EXPECT_EQ(h.shown(r.error), "\"t\" (line 1, column 2):\nunexpected 'a'");
}

TEST(Primitives, LabelReplacesExpectationsOfEmptyFailuresOnly) {
  Harness h("x", test::kRecordErrors);
  Cursor at = h.start();
  auto r = labelled(charReader(at, h.env, U'y'), h.env, "why");
  EXPECT_EQ(h.shown(r.error), "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting why");
  Harness h2("ax", test::kRecordErrors);
  Cursor at2 = h2.start();
  // Here keyword has read the a before failing, so the label is not applied and the expectation of
  // "ab" stays.
  auto consumedFailure = labelled(keyword(at2, h2.env, U"ab"), h2.env, "why");
  EXPECT_EQ(h2.shown(consumedFailure.error), "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting \"ab\"");
}

TEST(Primitives, ManyStopsAtTheFirstEmptyFailure) {
  Harness h("aab");
  int count = 0;
  // The third attempt meets b and fails without consuming, which ends the loop as a success with
  // two items folded.
  auto r = manyFold(
      h.start(), h.env, [&](const Cursor& c) { return charReader(c, h.env, U'a'); }, [&](char32_t) { ++count; });
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.consumed);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Harness::rest(r.next), "b");
}

TEST(Primitives, RepetitionWithoutProgressIsAFatalStop) {
  Harness h("a");
  // This reader succeeds without moving, so a loop over it would never end; both folds must notice
  // that and throw.
  auto noOp = [&](const Cursor& c) { return succeed(c, Unit{}, false, h.env.noError(c)); };
  EXPECT_THROW(manyFold(h.start(), h.env, noOp, [](Unit) {}), Fatal);
  EXPECT_THROW(manyTillFold(
                   h.start(), h.env, noOp, [&](const Cursor& c) { return charReader(c, h.env, U'z'); }, [](Unit) {}),
               Fatal);
  try {
    manyFold(h.start(), h.env, noOp, [](Unit) {});
  } catch (const Fatal& stop) {
    EXPECT_STREQ(stop.what(), "Internal error: a repeated reader made no progress.");
  }
}

TEST(Primitives, ManyTillEndsAtTheEnd) {
  Harness h("ab;c");
  std::string seen;
  // The end reader takes the semicolon, so it reaches neither the fold step nor the rest of the
  // input.
  auto r = manyTillFold(
      h.start(), h.env, [&](const Cursor& c) { return satisfy(c, h.env, [](char32_t) { return true; }); },
      [&](const Cursor& c) { return charReader(c, h.env, U';'); }, [&](char32_t c) { seen.push_back(char(c)); });
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(seen, "ab");
  EXPECT_EQ(Harness::rest(r.next), "c");
  Harness open("ab");
  // Without a semicolon both the end and the item fail once the input is used up. Two characters
  // were read by then, so the failure counts as consumed.
  auto unclosed = manyTillFold(
      open.start(), open.env, [&](const Cursor& c) { return satisfy(c, open.env, [](char32_t) { return true; }); },
      [&](const Cursor& c) { return charReader(c, open.env, U';'); }, [](char32_t) {});
  EXPECT_FALSE(unclosed.ok);
  EXPECT_TRUE(unclosed.consumed);
}

// The errors that successes carry and that compositions merge or drop decide
// the text of a "No match" failure: each case composes a few readers and
// shows the error of the whole.
template <class T>
Reply<Unit> asUnit(const Reply<T>& r) {
  // Keeps the consumed flag and the carried error, since the merging of errors depends on them;
  // only the value is dropped.
  return r.ok ? succeed(r.next, Unit{}, r.consumed, r.error) : failAs<Unit>(r);
}
Reply<Unit> manyOf(const Cursor& at, Env& env, char32_t c) {
  return manyFold(
      at, env, [&](const Cursor& x) { return charReader(x, env, c); }, [](char32_t) {});
}
Reply<Unit> nothing(const Cursor& at, Env& env) { return succeed(at, Unit{}, false, env.noError(at)); }

struct CarriedCase {
  const char* name;
  const char* input;
  Reply<Unit> (*read)(const Cursor&, Env&);
  const char* shown;  // after the source name
};
void PrintTo(const CarriedCase& c, std::ostream* os) { *os << c.name; }
class CarriedErrors : public testing::TestWithParam<CarriedCase> {};

TEST_P(CarriedErrors, ReachTheFailureAsTheFacilityMergesThem) {
  Harness h(GetParam().input, test::kRecordErrors);
  auto r = GetParam().read(h.start(), h.env);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(h.shown(r.error), std::string("\"t\" ") + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Compositions, CarriedErrors,
    testing::Values(CarriedCase{"sequence_joins_what_the_first_carries", "aac",
                                [](const Cursor& at, Env& env) {
                                  // The loop reads aa and stops at column 3 on the failed attempt
                                  // at a third a. Its success carries that failure, and the
                                  // failing b joins its own expectation to it.
                                  auto as = manyOf(at, env, U'a');
                                  return then(as, asUnit(charReader(as.next, env, U'b')), env);
                                },
                                "(line 1, column 3):\nunexpected \"c\"\nexpecting \"a\" or \"b\""},
                    CarriedCase{"sequence_keeps_only_a_second_that_consumed", "aabx",
                                [](const Cursor& at, Env& env) {
                                  // The keyword reads b before x stops it, so its error replaces
                                  // the carried expectation of a, although both stand at column 3.
                                  auto as = manyOf(at, env, U'a');
                                  return then(as, asUnit(keyword(as.next, env, U"bc")), env);
                                },
                                "(line 1, column 3):\nunexpected \"x\"\nexpecting \"bc\""},
                    CarriedCase{"choice_keeps_only_a_second_that_consumed", "ab",
                                [](const Cursor& at, Env& env) {
                                  return orElse(asUnit(charReader(at, env, U'x')), env,
                                                [&] { return asUnit(keyword(at, env, U"ac")); });
                                },
                                "(line 1, column 1):\nunexpected \"b\"\nexpecting \"ac\""},
                    CarriedCase{"empty_success_of_a_choice_carries_its_failures", "z",
                                [](const Cursor& at, Env& env) {
                                  // The empty success keeps the failed attempt at x attached, and
                                  // it comes out when y fails at the same place.
                                  auto opt =
                                      orElse(asUnit(charReader(at, env, U'x')), env, [&] { return nothing(at, env); });
                                  return then(opt, asUnit(charReader(opt.next, env, U'y')), env);
                                },
                                "(line 1, column 1):\nunexpected \"z\"\nexpecting \"x\" or \"y\""},
                    CarriedCase{"label_renames_what_an_empty_success_carries", "b",
                                [](const Cursor& at, Env& env) {
                                  // There is no a to read, so the loop succeeds empty while
                                  // carrying the expectation of a, and the label can rename that.
                                  auto as = labelled(manyOf(at, env, U'a'), env, "as");
                                  return then(as, asUnit(charReader(as.next, env, U'c')), env);
                                },
                                "(line 1, column 1):\nunexpected \"b\"\nexpecting as or \"c\""},
                    CarriedCase{"look_ahead_carries_nothing", "ab",
                                [](const Cursor& at, Env& env) {
                                  // The loop inside stops at column 2 with an expectation of a;
                                  // lookAhead drops it and returns to column 1, so only c is
                                  // named.
                                  auto ahead = lookAhead(at, env, manyOf(at, env, U'a'));
                                  return then(ahead, asUnit(charReader(ahead.next, env, U'c')), env);
                                },
                                "(line 1, column 1):\nunexpected \"a\"\nexpecting \"c\""},
                    CarriedCase{"not_followed_by_carries_the_failure_it_saw", "1",
                                [](const Cursor& at, Env& env) {
                                  // The digit is no letter, so notFollowedBy succeeds, but it
                                  // carries the failure of the inner reader.
                                  auto nf = notFollowedBy(
                                      at, env,
                                      [&](const Cursor& c) {
                                        return satisfyLabelled(
                                            c, env, [](char32_t x) { return x == U'a'; }, "letter");
                                      },
                                      [](char32_t c) { return showCharLiteral(c); });
                                  return then(nf, asUnit(charReader(nf.next, env, U'x')), env);
                                },
                                "(line 1, column 1):\nunexpected \"1\"\nexpecting letter or \"x\""},
                    CarriedCase{"up_to_fails_with_the_end_and_the_item", "aab",
                                [](const Cursor& at, Env& env) {
                                  // At column 3 the failure of the end is joined before that of
                                  // the item, which puts the semicolon first.
                                  return manyTillFold(
                                      at, env, [&](const Cursor& c) { return charReader(c, env, U'a'); },
                                      [&](const Cursor& c) { return charReader(c, env, U';'); }, [](char32_t) {});
                                },
                                "(line 1, column 3):\nunexpected \"b\"\nexpecting \";\" or \"a\""},
                    CarriedCase{"up_to_ends_carrying_the_last_item_and_the_end", "abc",
                                [](const Cursor& at, Env& env) {
                                  // items: "a" and any "b"s; the end: no "a" ahead.
                                  auto item = [&](const Cursor& c) {
                                    auto a = charReader(c, env, U'a');
                                    if (!a.ok) return failAs<Unit>(a);
                                    return then(a, manyOf(a.next, env, U'b'), env);
                                  };
                                  auto end = [&](const Cursor& c) {
                                    return notFollowedBy(
                                        c, env, [&](const Cursor& d) { return charReader(d, env, U'a'); },
                                        [](char32_t x) { return showCharLiteral(x); });
                                  };
                                  // The item reads ab and carries an expectation of b, the end
                                  // then succeeds before c carrying one of a, and the failing d
                                  // adds its own: three expectations at column 3, in that order.
                                  auto loop = manyTillFold(at, env, item, end, [](Unit) {});
                                  return then(loop, asUnit(charReader(loop.next, env, U'd')), env);
                                },
                                "(line 1, column 3):\nunexpected \"c\"\nexpecting \"b\", \"a\" or \"d\""}),
    test::caseName);

TEST(Primitives, ErrorsSwitchedOffCostNothingAndChangeNothing) {
  Harness h("\\ax", false);
  auto r = keyword(h.start(), h.env, U"\\ab");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.consumed);
  EXPECT_FALSE(r.error.hasMessages());
}

}  // namespace
}  // namespace morvane

namespace morvane {
namespace {

TEST(RewriteBound, StopsEndlessRewritingAtOnePlace) {
  test::Harness h("x");
  Cursor at = h.start();
  static const std::u32string text = U"t";
  // The cursor is replaced by each result but nothing is read, so the rewrites pile up in front of
  // one document character. kMaxRewrites of them pass and the next one throws.
  for (std::uint64_t i = 0; i < RewriteBound::kMaxRewrites; ++i) at = h.env.rewrite(at, text);
  try {
    h.env.rewrite(at, text);
    ADD_FAILURE();
  } catch (const Fatal& stop) {
    EXPECT_STREQ(stop.what(), "Too many macro expansions. Probably a recursive definition.");
  }
}

TEST(RewriteBound, ConsumingTheDocumentResetsTheCount) {
  std::string doc(RewriteBound::kMaxRewrites + 10, 'a');
  test::Harness h(doc);
  Cursor at = h.start();
  static const std::u32string text = U"t";
  // Five more rewrites than one place allows go through, because each turn moves one document
  // character on. The document is ten characters longer than that limit, so the loop does not run
  // out of input.
  for (std::uint64_t i = 0; i < RewriteBound::kMaxRewrites + 5; ++i) {
    Cursor pushed = h.env.rewrite(at, text);
    at = Cursor{pushed.input.next().next(), at.state};  // reads the "t" and one document character
  }
  SUCCEED();
}

TEST(RewriteBound, StopsEndlessRewritingBackAndForthBetweenTwoPlaces) {
  // A look-ahead rewrites after a document character, fails, and the reading
  // goes on rewriting before it: no rewrite consumes the document for good.
  test::Harness h("ab");
  const Cursor before = h.start();
  const Cursor after{before.input.next(), before.state};
  static const std::u32string text = U"t";
  try {
    // In kMaxRewrites + 1 rounds each place alone would pass its limit in the last round at the
    // latest. A count that started anew on each change of place would never get beyond one.
    for (std::uint64_t i = 0; i <= RewriteBound::kMaxRewrites; ++i) {
      h.env.rewrite(after, text);
      h.env.rewrite(before, text);
    }
    ADD_FAILURE();
  } catch (const Fatal& stop) {
    EXPECT_STREQ(stop.what(), "Too many macro expansions. Probably a recursive definition.");
  }
}

TEST(RewriteBound, RunTotalsHoldUpToTheirBoundAndStopOnePastIt) {
  // Each rewrite at a place of its own: no count at one place comes near its bound.
  static const Segment document{};
  struct Total {
    const char* name;
    std::uint64_t bound;  // for a document of kLength characters
    void (*add)(RewriteBound&, std::uint64_t amount);
  };
  static constexpr std::uint64_t kLength = 1000;
  // A lambda that converts to a plain function pointer cannot capture, so the counter is static,
  // like document. Counting it up gives each call an anchor of its own.
  static std::uint32_t place = 0;
  const Total totals[] = {
      {"rewrites", RewriteBound::kBaseRewrites + RewriteBound::kRewritesPerDocumentCharacter * kLength,
       [](RewriteBound& b, std::uint64_t n) {
         for (std::uint64_t i = 0; i < n; ++i) b.count(DocumentAnchor{&document, ++place}, 1);
       }},
      {"characters put back", RewriteBound::kBasePutBack + RewriteBound::kPutBackPerDocumentCharacter * kLength,
       [](RewriteBound& b, std::uint64_t n) {
         // The amount is cut into portions of at most kBaseCharacters, each at a new place. The
         // loop step computes the portion from the same n as the body, so what is subtracted is
         // what was counted.
         for (; n > 0; n -= std::min(n, RewriteBound::kBaseCharacters))
           b.count(DocumentAnchor{&document, ++place}, std::min(n, RewriteBound::kBaseCharacters));
       }},
      {"characters scanned", RewriteBound::kBaseScanned + RewriteBound::kScannedPerDocumentCharacter * kLength,
       [](RewriteBound& b, std::uint64_t n) { b.countScanned(n); }},
  };
  for (const Total& total : totals) {
    SCOPED_TRACE(total.name);
    RewriteBound bound;
    bound.setDocumentLength(kLength);
    // Bound minus one and then one lands exactly on the bound, which must still pass; one more
    // must throw.
    total.add(bound, total.bound - 1);
    EXPECT_NO_THROW(total.add(bound, 1));
    try {
      total.add(bound, 1);
      ADD_FAILURE();
    } catch (const Fatal& stop) {
      EXPECT_STREQ(stop.what(), "Too many macro expansions. Probably a recursive definition.");
    }
  }
}

TEST(RewriteBound, BoundsTheInsertedCharacters) {
  test::Harness h("x");
  h.env.rewrites.setDocumentLength(0);
  // One such text is just over half of kBaseCharacters, so the first rewrite fits and the second
  // goes over: with a bound of 10 each would have 6, and 12 exceeds 10.
  static const std::u32string big(RewriteBound::kBaseCharacters / 2 + 1, U'a');
  Cursor at = h.env.rewrite(h.start(), big);
  EXPECT_THROW(h.env.rewrite(at, big), Fatal);
}

TEST(RewriteBound, CharactersPutBackAgainAreNotCountedAgain) {
  test::Harness h("x");
  h.env.rewrites.setDocumentLength(0);
  static const std::u32string big(RewriteBound::kBaseCharacters / 2 + 1, U'.');
  const auto size = static_cast<std::uint32_t>(big.size());
  Cursor at = h.env.rewrite(h.start(), big);
  // The last field tells how many characters of the piece were counted before. The big piece gives
  // its full size and adds nothing; the y gives 0 and adds one character per rewrite.
  const InputPiece again[] = {{big, nullptr, nullptr, size}, {U"y", nullptr, nullptr, 0}};
  at = h.env.rewrite(at, again);
  at = h.env.rewrite(at, again);
  const InputPiece partly[] = {{big, nullptr, nullptr, size - 1}};
  EXPECT_NO_THROW(h.env.rewrite(at, partly));
  // With 0 counted before, the same text is charged in full a second time and passes the bound.
  const InputPiece fresh[] = {{big, nullptr, nullptr, 0}};
  EXPECT_THROW(h.env.rewrite(at, fresh), Fatal);
}

}  // namespace
}  // namespace morvane
