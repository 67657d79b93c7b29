#include "definitions/definition_body.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "combinators/remembered_loop.hpp"
#include "definitions/memo_kinds.hpp"
#include "macros/argument_ends.hpp"
#include "macros/argument_item.hpp"
#include "macros/control_sequence.hpp"
#include "macros/group_body.hpp"
#include "macros/group_contents.hpp"
#include "macros/memo_kinds.hpp"
#include "model/compare.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/parameter_reference.hpp"
#include "scan/tokens.hpp"

namespace morvane::definitions {

Reply<const Tex*> definitionBodyItem(const Cursor& at, Env& env) {
  // Without errors to show, most items are known from their first character:
  // a plain one (nor '#') can only be read as its symbol, and at a backslash
  // every alternative before the control sequence fails without reading
  // anything (the brace group's only after raising the nesting count, so
  // not at the nesting bound).
  if (!env.errors.on() && !at.input.atEnd()) {
    const char32_t c = at.input.peek();
    if (c != U'#' && macros::plainCharacterAt(at)) return macros::characterSymbol(at, env);
    if (c == U'\\' && env.depth < env.nestingBound) {
      auto name = macros::defControlSequenceItem(at, env);
      return name.ok ? name : scan::symbolToken(at, env);
    }
  }
  auto reference = tentative(scan::parameterReference(at, env));
  return orElse(reference, env, [&] { return tentative(macros::defGroupContents(at, env)); });
}

Reply<char32_t> definitionBodyEnd(const Cursor& at, Env& env) {
  // Without errors to show: no blank and no '}' ahead fails at once.
  if (!env.errors.on() && !at.input.atEnd() && !scan::startsBlank(at.input.peek())) {
    if (at.input.peek() != U'}') return fail<char32_t>(ParseError{}, false);
    return succeed(Cursor{at.input.next(), at.state}, U'}', true, ParseError{});
  }
  auto blanks = scan::parseBlanks(at, env);
  return tentative(then(blanks, scan::closeBraceChar(blanks.next, env), env));
}

namespace {

/// A definition body read without the remembered loops, where no errors are
/// recorded: the items are those the exact readers read, one after another,
/// brace groups by the same walk. The loops it stands for, succeeding, leave
/// no records and give back their places; what they leave is their count of
/// item boundaries, added on success. Wherever that reading could go another
/// way (a record at a boundary, a remembered group failure, the nesting
/// bound near, the input's end, an item that fails), the walk gives up and
/// the caller reads the body the exact way: the walk left nothing that
/// reading would meet otherwise (the caches of the last control sequence and
/// blank run it may have filled hold what reading again finds).
/// The items' hash (itemsHash) is worked out as they are read, each node as
/// it is made, so that storing the definition need not walk the body again.
/// It also gives up at an item other than a plain character past
/// kLongestWalk item boundaries: a body left open would otherwise be walked
/// up to the input's end before the exact reading reads it all again (real
/// bodies have a few hundred items at most).
class QuickBody {
 public:
  explicit QuickBody(Env& env) : env_(env) {}

  /// The items after the body's '{' and the place after its '}', their
  /// itemsHash noted in `hashed`; nullopt where the exact reading must be made.
  std::optional<Reply<NodeList>> read(const Cursor& afterOpen, KnownItems& hashed) {
    Items items;
    Cursor c = afterOpen;
    for (;;) {
      if (!boundary(memo::kDefinitionBodyItems, c)) return std::nullopt;
      const char32_t x = c.input.peek();
      if (x == U'}' || scan::startsBlank(x)) {
        auto end = definitionBodyEnd(c, env_);
        if (end.ok) {
          finish();
          const NodeList list = items.list(env_.arena);
          hashed = KnownItems{list.begin(), list.size(), items.hash()};
          return succeed(end.next, list, true, ParseError{});
        }
      }
      if (!item(c, items, true, [&](const Cursor& at) { return definitionBodyItem(at, env_); })) return std::nullopt;
    }
  }

 private:
  /// Whether the loop of `loop` would meet a record at `c`, or the input ends
  /// there (the exact reading fails: left to it). A record met is left to the
  /// remembered loop too: a reading that succeeds meets none that stops it,
  /// but in a body that is not closed the walk stops where that loop would.
  bool atRecord(const LoopKind& loop, const Cursor& c) const {
    return c.input.atEnd() || env_.memo.findLoop(loop.itemReader, c) != FailureMemo::kNoRecord;
  }
  /// Passes an item boundary at `c` of the loop of `loop`; false where the
  /// walk gives up there.
  bool boundary(const LoopKind& loop, const Cursor& c) {
    ++boundaries_;
    return !atRecord(loop, c);
  }
  /// How many item boundaries the walk passes at most, told at items other
  /// than plain characters.
  static constexpr std::uint64_t kLongestWalk = 4096;

  /// The items of one body or group, kept on the stack that all the walks of
  /// a thread share (one allocation for every body read): an enclosing
  /// reading's items lie below, and a walk that an item reader begins takes
  /// its items off again before it returns. A walk that gives up, or throws,
  /// takes its items off too. Their itemsHash goes along.
  class Items {
   public:
    Items() : stack_(stack()), first_(stack_.size()) {}
    ~Items() { stack_.cutTo(first_); }
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;
    NodeList list(Arena& arena) const { return NodeList::copy(stack_.from(first_), arena); }
    std::uint64_t hash() const { return hash_.h; }
    /// Adds the symbol `node` of the one character `c` and no blank.
    [[gnu::always_inline]] void addSymbol(const Tex* node, char32_t c) {
      hash_.number(static_cast<std::uint64_t>(TexKind::Symbol) | std::uint64_t{1} << 8 |
                   static_cast<std::uint64_t>(c) << 40);
      stack_.push_back(node);
    }
    /// Adds a node of a text kind.
    void addText(const Tex* node) {
      const auto& x = node->as<TexTextNode>();
      hash_.textNode(node->kind, x.texText.view(), x.blankBefore.view());
      stack_.push_back(node);
    }
    /// Adds a delimited node whose items hashed to `contents`.
    void addDelimited(const Tex* node, std::uint64_t contents) {
      const auto& x = node->as<TexDelimited>();
      hash_.delimited(node->kind, x.openText.view(), x.closeText.view(), x.blankBefore.view(), x.contents.size(),
                      contents);
      stack_.push_back(node);
    }
    /// Adds a node of any kind.
    void add(const Tex* node) {
      if (isTextKind(node->kind)) return addText(node);
      if (node->kind != TexKind::Command || !hash_.plainCommand(node->as<TexCommand>())) hashItem(hash_, *node);
      stack_.push_back(node);
    }

   private:
    /// The nodes of every Items of a thread, pushed inline (a push is made
    /// at every item).
    class Stack {
     public:
      std::size_t size() const { return size_; }
      void push_back(const Tex* node) {
        if (size_ == capacity_) [[unlikely]]
          grow();
        nodes_[size_++] = node;
      }
      /// Takes off the nodes from `size` on.
      void cutTo(std::size_t size) { size_ = size; }
      std::span<const Tex* const> from(std::size_t first) const { return {nodes_.get() + first, size_ - first}; }

     private:
      [[gnu::noinline]] void grow() {
        const std::size_t capacity = std::max<std::size_t>(256, 2 * capacity_);
        auto nodes = std::make_unique<const Tex*[]>(capacity);
        std::copy_n(nodes_.get(), size_, nodes.get());
        nodes_ = std::move(nodes);
        capacity_ = capacity;
      }
      std::unique_ptr<const Tex*[]> nodes_;
      std::size_t size_ = 0;
      std::size_t capacity_ = 0;
    };
    static Stack& stack() {
      thread_local Stack items;
      return items;
    }
    Stack& stack_;
    std::size_t first_;
    MeaningHashSteps hash_;
  };

  /// Reads the item at `c` (which the loop's end test passed over) onto the
  /// innermost Items: a plain character, a parameter reference, a control
  /// sequence whose name ends in its text (these three with one space before
  /// them too), a comment and a brace group here, any other item by `exact`,
  /// the loop's item reader, which then runs no loop of its own (in mode
  /// "def" only a brace group does, after blanks too). `referenceFirst`:
  /// whether that reader tries a parameter reference before a comment (at
  /// '%' the item is then a reference after blanks, or the comment).
  template <class Exact>
  bool item(Cursor& c, Items& items, bool referenceFirst, Exact&& exact) {
    if (const char32_t x = c.input.peek(); x != U'#' && macros::plainCharacterAt(c)) {
      items.addSymbol(macros::takeCharacterSymbol(c, env_), x);
      return true;
    }
    if (boundaries_ > kLongestWalk) return false;
    const char32_t x = c.input.peek();
    if (x == U'{' || (x != U'%' && scan::startsBlank(x) && macros::braceAfterBlanks(c, env_))) {
      std::uint64_t contents = 0;
      const Tex* node = group(c, contents);
      if (node == nullptr) return false;
      items.addDelimited(node, contents);
      return true;
    }
    if (const Tex* quick = quickItem(c, x, referenceFirst)) {
      items.add(quick);
      return true;
    }
    auto r = exact(c);
    if (!r.ok) return false;
    items.add(r.value);
    c = r.next;
    return true;
  }

  /// The item at `c`, whose first character is `x`, where both item readers
  /// read it the same way and it is told from the text at hand, `c` moved
  /// past it; else nullptr (`c` as it was). At '#' and a digit the item is
  /// the parameter reference, at a backslash the control sequence: the
  /// readers before theirs fail there at once (the group's at a backslash
  /// only after raising the nesting count: not at the bound). One space
  /// before them, or before a plain character (nor '#' nor '}'), is read by
  /// each reader before theirs and fails there (a parameter reference, a
  /// group and a control sequence need '#', '{' or a backslash after it).
  /// At '%' the item is the comment, where no reference is tried first or
  /// blanks and no '#' come first.
  const Tex* quickItem(Cursor& c, char32_t x, bool referenceFirst) {
    const TextView rest = c.input.segmentRest();
    if (rest.empty() || rest[0] != x) return nullptr;
    const bool belowBound = env_.depth < env_.nestingBound;
    if (x == U'#') return parameterReference(c, rest, Text());
    if (x == U'\\') return belowBound ? macros::controlSequenceInText(c.input, env_, c.point(), Text()) : nullptr;
    if (x == U' ') {
      if (rest.size() < 2 || !belowBound) return nullptr;
      const Text space = Text::single(U' ', env_.arena);
      if (rest[1] == U'#') return parameterReference(c, rest, space);
      if (rest[1] == U'\\') {
        Input in = c.input;
        in.advanceInLine(1);
        const Tex* command = macros::controlSequenceInText(in, env_, c.point(), space);
        if (command != nullptr) c.input = in;
        return command;
      }
      if (rest[1] == U'}' || !macros::plainCharacter(rest[1])) return nullptr;
      const Point start = c.point();
      c.input.advanceInLine(2);
      return texSymbol(env_.arena, start, c.point(), Text::single(rest[1], env_.arena), space);
    }
    if (x == U'%') {
      if (referenceFirst) {
        const Input after = scan::parseBlanks(c, env_).next.input;
        if (!after.atEnd() && after.peek() == U'#') return nullptr;
      }
      auto comment = scan::parseComment(c, env_);
      if (!comment.ok) return nullptr;
      c = comment.next;
      return comment.value;
    }
    return nullptr;
  }

  /// The parameter reference of '#' and a digit at the start of `rest` (the
  /// text at `at`), after `blank` (nothing or one space), `at` moved past
  /// them; else nullptr.
  const Tex* parameterReference(Cursor& at, TextView rest, Text blank) {
    const std::size_t hash = blank.size();
    if (rest.size() < hash + 2 || rest[hash] != U'#' || !isDigit(rest[hash + 1])) return nullptr;
    const Point start = at.point();
    at.input.advanceInLine(static_cast<std::uint32_t>(hash + 2));
    return makeNewCommandArg(env_.arena, start, at.point(), rest[hash + 1] - U'0', Text::single(U'#', env_.arena),
                             blank);
  }

  /// The brace group at `at` (blanks before its '{' if any) as groupContents
  /// reads it in mode "def", `at` moved past it, the itemsHash of its items
  /// in `contents`; nullptr where the walk gives up.
  const Tex* group(Cursor& at, std::uint64_t& contents) {
    if (env_.depth + 1 >= env_.nestingBound || env_.memo.find(macros::memo::kGroupContentsGroup, at) != nullptr)
      return nullptr;
    NestingGuard nesting(env_);
    const Point start = at.point();
    // Mostly the '{' comes at once, and the '}' right after the last item:
    // no blanks to read before either (the end test succeeds at a '}').
    Text openingBlanks;
    Input open = at.input;
    if (open.peek() != U'{') {
      const auto blanks = scan::parseBlanks(at, env_);
      openingBlanks = blanks.value;
      open = blanks.next.input;
    }
    Items items;
    Cursor c{open.next(), at.state};  // past the '{'
    for (;;) {
      if (!boundary(macros::memo::kContentsItemsDef, c)) return nullptr;
      const char32_t x = c.input.peek();
      if (x == U'}') break;
      if (scan::startsBlank(x) && macros::argumentGroupEndAhead(c, env_).ok) break;
      if (!item(c, items, false, [&](const Cursor& from) { return macros::defGroupContents(from, env_); }))
        return nullptr;
    }
    // The close text: the blanks before the '}' and the '}' (a text of its
    // own only where there are blanks).
    Text close = Text::single(U'}', env_.arena);
    if (c.input.peek() != U'}') {
      const auto closing = scan::parseBlanks(c, env_);
      macros::GroupBody body;
      body.closingBlanks = closing.value;
      close = body.closeText(env_.arena);
      c.input = closing.next.input;
    }
    at = Cursor{c.input.next(), c.state};  // past the '}'
    contents = items.hash();
    return texBraces(env_.arena, start, at.point(), scan::kOpenBrace.text(), close, items.list(env_.arena),
                     openingBlanks);
  }

  /// Passes the item boundaries the loops would have passed.
  void finish() { env_.memo.passBoundaries(boundaries_); }

  Env& env_;
  std::uint64_t boundaries_ = 0;
};

}  // namespace

Reply<NodeList> definitionBodyHashed(const Cursor& afterOpen, Env& env, KnownItems& hashed) {
  if (!env.errors.on())
    if (auto quick = QuickBody(env).read(afterOpen, hashed)) return *std::move(quick);
  return definitionBodyItemByItem(afterOpen, env);
}

Reply<NodeList> definitionBody(const Cursor& afterOpen, Env& env) {
  KnownItems unused;
  return definitionBodyHashed(afterOpen, env, unused);
}

Reply<NodeList> definitionBodyItemByItem(const Cursor& afterOpen, Env& env) {
  std::vector<const Tex*> items;
  // Remembered: the body of each definition inside an unclosed body would
  // otherwise read the rest of the input again.
  auto loop = rememberedManyTillFold(
      afterOpen, env, memo::kDefinitionBodyItems, [&](const Cursor& c) { return definitionBodyItem(c, env); },
      [&](const Cursor& c) { return definitionBodyEnd(c, env); },
      [&](const Tex* node) {
        if (items.empty()) items.reserve(macros::kItemsAtFirst);
        items.push_back(node);
      });
  if (!loop.ok) return failAs<NodeList>(loop);
  return succeed(loop.next, NodeList::copy(items, env.arena), loop.consumed, loop.error);
}

Reply<NodeList> environmentCode(const Cursor& at, Env& env) {
  auto open = scan::openBraceChar(at, env);
  if (!open.ok) return failAs<NodeList>(open);
  return then(open, definitionBody(open.next, env), env);
}

}  // namespace morvane::definitions
