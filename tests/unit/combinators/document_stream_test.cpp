// The stream's offers: which environment may stream its body, and what the
// sink keeps when the element or item read turns out not to be that
// environment.
#include "combinators/document_stream.hpp"

#include <gtest/gtest.h>

#include <string>

#include "combinators/reply.hpp"

namespace morvane {
namespace {

/// A sink that writes what it is given as text: "<" and ">" around the
/// document body, "[" and "]" around an item's body, and the plain text.
class WrittenSink final : public BodySink {
 public:
  std::u32string text;

  void item(const Tex*) override { text += U"i"; }
  void plainText(TextView t) override { text += t; }
  void beginDocumentBody(Text) override { text += U"<"; }
  void endDocumentBody() override { text += U">"; }
  bool beginBody(TextView, Text) override {
    text += U"[";
    return true;
  }
  void endBody() override { text += U"]"; }
  Mark mark() const override { return Mark{text.size(), 0, 0}; }
  void takeBack(const Mark& mark) override { text.resize(mark.size); }
};

struct OfferCase {
  const char* name;
  bool documentBody;   // the reader streams the document's body (otherwise an item's body)
  bool atItemStart;    // the environment begins where the element does
  bool isEnvironment;  // the element read is the environment itself
  DocumentStream::Element how;
  int reads;            // times the element is read
  std::u32string kept;  // what the sink keeps
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class Offers : public testing::TestWithParam<OfferCase> {};

TEST_P(Offers, GoToTheEnvironmentThatStreamsAndComeBackWhenTheElementIsAnother) {
  const OfferCase& c = GetParam();
  WrittenSink sink;
  DocumentStream stream(sink);
  const Point start{1, 1};
  const Tex environment{TexKind::Group};
  const Tex enclosing{TexKind::Braces};
  int reads = 0;
  const auto read = [&] {
    ++reads;
    // As an environment does: the item's offer is taken at its opening
    // marker, then the document body is tried first.
    const bool itemOffered = stream.takeItemOffer(c.atItemStart ? start : Point{1, 5});
    DocumentStream::Mark before;
    if (c.documentBody && stream.beginDocumentBody(Text(), before)) {
      sink.plainText(U"doc");
      stream.endDocumentBody(&environment);
    } else if (!c.documentBody && itemOffered && stream.beginItemBody(U"multicols", Text(), before)) {
      sink.plainText(U"body");
      stream.endItemBody(&environment);
    }
    // Each offer is taken once per element.
    EXPECT_EQ(stream.offers() & 2, 0);
    Reply<const Tex*> r;
    r.ok = true;
    r.value = c.isEnvironment ? &environment : &enclosing;
    return r;
  };
  DocumentStream::Element how = DocumentStream::Element::Whole;
  const auto r = stream.readElement(start, read, how);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(how, c.how);
  EXPECT_EQ(reads, c.reads);
  EXPECT_EQ(latin1(sink.text), latin1(c.kept));
  EXPECT_EQ(stream.offers(), 0) << "offers left open after the element";
}

using enum DocumentStream::Element;
INSTANTIATE_TEST_SUITE_P(
    DocumentStream, Offers,
    testing::Values(OfferCase{"item_body_of_the_element", false, true, true, Streamed, 1, U"[body]"},
                    OfferCase{"item_body_held_by_the_element", false, true, false, Whole, 2, U""},
                    OfferCase{"environment_inside_the_element", false, false, true, Whole, 1, U""},
                    OfferCase{"document_body_of_the_element", true, true, true, Streamed, 1, U"<doc>"},
                    // The conversion takes it back and reads the element again.
                    OfferCase{"document_body_held_by_the_element", true, true, false, NotItsBody, 1, U"<doc>"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace morvane
