#include "model/compare.hpp"

#include <algorithm>

#include "model/command_names.hpp"
#include "model/name_index.hpp"

namespace morvane {
namespace {

/// Character `i` of the name of `command` as written out (see TexCommand::letPrefixes).
char32_t writtenNameChar(const TexCommand& command, std::size_t i) {
  const std::size_t prefix = std::size_t{3} * command.letPrefixes;
  if (i == 0 || prefix == 0) return command.commandName[i];
  if (i <= prefix) return U"LET"[(i - 1) % 3];
  return command.commandName[i - prefix];
}

/// The names of two commands as written out, compared as texts: -1, 0 or 1.
int writtenNames(const TexCommand& a, const TexCommand& b) {
  const std::size_t lengthA = writtenNameLength(a);
  const std::size_t lengthB = writtenNameLength(b);
  const std::size_t common = std::min(lengthA, lengthB);
  for (std::size_t i = 0; i < common; ++i) {
    const char32_t x = writtenNameChar(a, i);
    const char32_t y = writtenNameChar(b, i);
    if (x != y) return x < y ? -1 : 1;
  }
  return (lengthA > lengthB) - (lengthA < lengthB);
}

// One walk serves equality and order: results are -1, 0 or 1 (for equality
// only "0 or not"). In equality mode texts and lists of different lengths are
// unequal at once; the answer is the same as the order's, only cheaper.
// Without positions, every position counts as equal to every other.
template <bool kEqualityOnly, bool kPositions = true>
struct Walk {
  template <class N>
  static int sign(N a, N b) {
    return (a > b) - (a < b);
  }

  static int texts(TextView a, TextView b) {
    if constexpr (kEqualityOnly) {
      return a == b ? 0 : 1;
    } else {
      const int c = a.compare(b);  // char32_t: codes compare as unsigned numbers
      return (c > 0) - (c < 0);
    }
  }

  // The same count of prefixes puts the same text before the rest of both names.
  static int names(const TexCommand& a, const TexCommand& b) {
    if (a.letPrefixes == b.letPrefixes) return texts(a.commandName, b.commandName);
    if constexpr (kEqualityOnly) {
      if (writtenNameLength(a) != writtenNameLength(b)) return 1;
      // Nodes with prefixes keep the rest of their name without one (see
      // markerCommand), so names with different counts differ.
      if (a.letPrefixes != 0 && b.letPrefixes != 0) return 1;
    }
    return writtenNames(a, b);
  }

  static int points(Point a, Point b) {
    if (const int r = sign(a.line, b.line)) return r;
    return sign(a.column, b.column);
  }

  // texStart and texStop: each field always holds the same constructor.
  template <class N>
  static int span(const N& a, const N& b) {
    if constexpr (!kPositions) return 0;
    if (const int r = points(a.texStart, b.texStart)) return r;
    return points(a.texStop, b.texStop);
  }

  static int optionals(const OptionalText& a, const OptionalText& b) {
    if (a.present != b.present) return a.present ? 1 : -1;
    return a.present ? texts(a.text, b.text) : 0;
  }

  static int lists(const NodeList& a, const NodeList& b) {
    if constexpr (kEqualityOnly) {
      if (a.size() != b.size()) return 1;
    }
    if (a.size() == b.size() && a.begin() == b.begin()) return 0;  // one shared list
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
      if (const int r = nodes(*a[i], *b[i])) return r;
    }
    return sign(a.size(), b.size());
  }

  /// The definition kinds: the defined name, the parameters and the code.
  static int definitions(const Tex& a, const Tex& b) {
    int r = 0;
    switch (a.kind) {
      case TexKind::NewCommand: {
        const auto& x = a.as<TexNewCommand>();
        const auto& y = b.as<TexNewCommand>();
        if ((r = span(x, y)) || (r = nodes(*x.macroName, *y.macroName)) ||
            (r = sign(x.argumentCount, y.argumentCount)) || (r = optionals(x.defaultArgument, y.defaultArgument)) ||
            (r = lists(x.macroBody, y.macroBody)) || (r = texts(x.blankBefore, y.blankBefore)))
          return r;
        return 0;
      }
      case TexKind::NewEnvironment: {
        const auto& x = a.as<TexNewEnvironment>();
        const auto& y = b.as<TexNewEnvironment>();
        if ((r = span(x, y)) || (r = texts(x.environmentName, y.environmentName)) ||
            (r = sign(x.argumentCount, y.argumentCount)) || (r = optionals(x.defaultArgument, y.defaultArgument)) ||
            (r = lists(x.beginCode, y.beginCode)) || (r = lists(x.endCode, y.endCode)) ||
            (r = texts(x.blankBefore, y.blankBefore)))
          return r;
        return 0;
      }
      case TexKind::Def: {
        const auto& x = a.as<TexDef>();
        const auto& y = b.as<TexDef>();
        if ((r = span(x, y)) || (r = nodes(*x.macroName, *y.macroName)) ||
            (r = lists(x.parameterText, y.parameterText)) || (r = lists(x.macroBody, y.macroBody)) ||
            (r = texts(x.blankBefore, y.blankBefore)))
          return r;
        return 0;
      }
      default:
        return 0;
    }
  }

  /// The parameter kinds of definition texts and bodies.
  static int parameters(const Tex& a, const Tex& b) {
    int r = 0;
    switch (a.kind) {
      case TexKind::NewCommandArg: {
        const auto& x = a.as<TexNewCommandArg>();
        const auto& y = b.as<TexNewCommandArg>();
        if ((r = span(x, y)) || (r = sign(x.parameterNumber, y.parameterNumber)) ||
            (r = texts(x.parameterMarker, y.parameterMarker)) || (r = texts(x.blankBefore, y.blankBefore)))
          return r;
        return 0;
      }
      case TexKind::NewCommandArgExp: {
        const auto& x = a.as<TexNewCommandArgExp>();
        const auto& y = b.as<TexNewCommandArgExp>();
        if ((r = span(x, y))) return r;
        return sign(x.parameterNumber, y.parameterNumber);
      }
      case TexKind::DefArg: {
        const auto& x = a.as<TexDefArg>();
        const auto& y = b.as<TexDefArg>();
        if ((r = span(x, y))) return r;
        return texts(x.delimiterText, y.delimiterText);
      }
      case TexKind::DefArgExp: {
        const auto& x = a.as<TexDefArgExp>();
        const auto& y = b.as<TexDefArgExp>();
        if ((r = span(x, y))) return r;
        return sign(x.parameterNumber, y.parameterNumber);
      }
      default:
        return 0;
    }
  }

  static int nodes(const Tex& a, const Tex& b) {
    if (&a == &b) return 0;
    if (a.kind != b.kind) return sign(static_cast<int>(a.kind), static_cast<int>(b.kind));
    int r = 0;
    if (isTextKind(a.kind)) {
      const auto& x = a.as<TexTextNode>();
      const auto& y = b.as<TexTextNode>();
      if ((r = span(x, y)) || (r = texts(x.texText, y.texText)) || (r = texts(x.blankBefore, y.blankBefore))) return r;
      return 0;
    }
    if (isDelimitedKind(a.kind)) {
      const auto& x = a.as<TexDelimited>();
      const auto& y = b.as<TexDelimited>();
      if ((r = span(x, y)) || (r = texts(x.openText, y.openText)) || (r = texts(x.closeText, y.closeText)) ||
          (r = lists(x.contents, y.contents)) || (r = texts(x.blankBefore, y.blankBefore)))
        return r;
      return 0;
    }
    switch (a.kind) {
      case TexKind::Command: {
        const auto& x = a.as<TexCommand>();
        const auto& y = b.as<TexCommand>();
        if ((r = span(x, y)) || (r = names(x, y)) || (r = lists(x.commandArguments, y.commandArguments)) ||
            (r = texts(x.blankBefore, y.blankBefore)))
          return r;
        return 0;
      }
      case TexKind::NewCommand:
      case TexKind::NewEnvironment:
      case TexKind::Def:
        return definitions(a, b);
      case TexKind::NewCommandArg:
      case TexKind::NewCommandArgExp:
      case TexKind::DefArg:
      case TexKind::DefArgExp:
        return parameters(a, b);
      case TexKind::Tex: {
        const auto& x = a.as<TexRoot>();
        const auto& y = b.as<TexRoot>();
        if ((r = span(x, y))) return r;
        return lists(x.contents, y.contents);
      }
      case TexKind::Empty:
        return texts(a.as<TexEmpty>().emptyText, b.as<TexEmpty>().emptyText);
      case TexKind::Registry: {
        const auto& x = a.as<TexRegistry>();
        const auto& y = b.as<TexRegistry>();
        if ((r = span(x, y)) || (r = nodes(*x.registerName, *y.registerName)) ||
            (r = texts(x.registerKind, y.registerKind)) || (r = nodes(*x.registerValue, *y.registerValue)) ||
            (r = texts(x.blankBefore, y.blankBefore)))
          return r;
        return 0;
      }
      default:  // the text and delimited kinds are handled above
        return 0;
    }
  }
};

std::strong_ordering ordering(int r) {
  return r < 0 ? std::strong_ordering::less : r > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

int positions(const Pos& a, const Pos& b) {
  if (a.kind != b.kind) return a.kind == Pos::Kind::Start ? -1 : 1;
  if (const int r = Walk<false>::sign(a.posLine, b.posLine)) return r;
  return Walk<false>::sign(a.posColumn, b.posColumn);
}

// The fields sameMeaning compares, each mixed into one number.
struct MeaningHash : MeaningHashSteps {
  /// A command's name as written out, without writing it: names that begin
  /// with "\LET" go in as the count of such prefixes and the rest, so that
  /// the markers of a \let chain hash at the cost of the name they began with.
  void commandName(const TexCommand& x) {
    const TextView name = x.commandName.view();
    // Most names differ from the prefix at their second character.
    const std::size_t written = name.size() >= 4 && name[1] == U'L' ? letPrefixesOf(name) : 0;
    // A plain name goes in as its hashName, which a name read from the input
    // keeps in its record: one step whatever its length.
    if (x.letPrefixes == 0 && written == 0) return number(x.nameRecord ? x.nameRecord->hash : hashName(name));
    number(kLetPrefixed);
    number(x.letPrefixes + written);
    text(name.substr(1 + 3 * written));
  }
  // Told apart from the length that `text` mixes in first: no text is this long.
  static constexpr std::uint64_t kLetPrefixed = ~std::uint64_t{0};

  void optional(const OptionalText& t) {
    number(t.present);
    if (t.present) text(t.text.view());
  }
  void list(const NodeList& l) {
    number(l.size());
    nested(l);
  }
  /// A definition's code list: its items' hash taken from known_ where it holds the list.
  void code(const NodeList& l) {
    number(l.size());
    if (known_ && known_->holds(l)) return number(known_->hash);
    nested(l);
  }
  /// The items of a list inside a node as one step, their itemsHash (none
  /// where there are none): the list's length is mixed in by the caller.
  void nested(const NodeList& l) {
    if (l.empty()) return;
    number(itemsOf(l));
  }
  /// itemsHash of `l`.
  std::uint64_t itemsOf(const NodeList& l) {
    const std::uint64_t outer = h;
    h = MeaningHashSteps{}.h;
    items(l);
    const std::uint64_t inner = h;
    h = outer;
    return inner;
  }
  /// The nodes of a list, mixed in one after another.
  void items(const NodeList& l) {
    // Most nodes of a meaning are texts (one per character of a body): hashed
    // here, without a call.
    for (const Tex* n : l) {
      if (isTextKind(n->kind))
        textNode(*n);
      else
        node(*n);
    }
  }
  /// The definition kinds: the defined name, the parameters and the code.
  void definition(const Tex& a) {
    switch (a.kind) {
      case TexKind::NewCommand: {
        const auto& x = a.as<TexNewCommand>();
        node(*x.macroName);
        number(static_cast<std::uint64_t>(x.argumentCount));
        optional(x.defaultArgument);
        code(x.macroBody);
        text(x.blankBefore.view());
        return;
      }
      case TexKind::NewEnvironment: {
        const auto& x = a.as<TexNewEnvironment>();
        text(x.environmentName.view());
        number(static_cast<std::uint64_t>(x.argumentCount));
        optional(x.defaultArgument);
        code(x.beginCode);
        code(x.endCode);
        text(x.blankBefore.view());
        return;
      }
      case TexKind::Def: {
        const auto& x = a.as<TexDef>();
        node(*x.macroName);
        list(x.parameterText);
        code(x.macroBody);
        text(x.blankBefore.view());
        return;
      }
      default:
        return;
    }
  }
  /// The parameter kinds of definition texts and bodies.
  void parameter(const Tex& a) {
    switch (a.kind) {
      case TexKind::NewCommandArg: {
        const auto& x = a.as<TexNewCommandArg>();
        number(static_cast<std::uint64_t>(x.parameterNumber));
        text(x.parameterMarker.view());
        text(x.blankBefore.view());
        return;
      }
      case TexKind::NewCommandArgExp:
        number(static_cast<std::uint64_t>(a.as<TexNewCommandArgExp>().parameterNumber));
        return;
      case TexKind::DefArg:
        text(a.as<TexDefArg>().delimiterText.view());
        return;
      case TexKind::DefArgExp:
        number(static_cast<std::uint64_t>(a.as<TexDefArgExp>().parameterNumber));
        return;
      default:
        return;
    }
  }
  [[gnu::always_inline]] void textNode(const Tex& a) {
    const auto& x = a.as<TexTextNode>();
    MeaningHashSteps::textNode(a.kind, x.texText.view(), x.blankBefore.view());
  }
  void node(const Tex& a) {
    if (isTextKind(a.kind)) return textNode(a);
    // A group and a command: the kind and the lengths of their texts and
    // lists go in as one number.
    if (isDelimitedKind(a.kind)) {
      const auto& x = a.as<TexDelimited>();
      const std::uint64_t contents = x.contents.empty() ? 0 : itemsOf(x.contents);
      return delimited(a.kind, x.openText.view(), x.closeText.view(), x.blankBefore.view(), x.contents.size(),
                       contents);
    }
    if (a.kind == TexKind::Command) {
      const auto& x = a.as<TexCommand>();
      if (plainCommand(x)) return;
      const TextView blank = x.blankBefore.view();
      number(static_cast<std::uint64_t>(a.kind) | static_cast<std::uint64_t>(x.commandArguments.size()) << 8 |
             static_cast<std::uint64_t>(blank.size()) << 36);
      commandName(x);
      characters(blank);
      nested(x.commandArguments);
      return;
    }
    number(static_cast<std::uint64_t>(a.kind));
    switch (a.kind) {
      case TexKind::NewCommand:
      case TexKind::NewEnvironment:
      case TexKind::Def:
        return definition(a);
      case TexKind::NewCommandArg:
      case TexKind::NewCommandArgExp:
      case TexKind::DefArg:
      case TexKind::DefArgExp:
        return parameter(a);
      case TexKind::Tex:
        list(a.as<TexRoot>().contents);
        return;
      case TexKind::Empty:
        text(a.as<TexEmpty>().emptyText.view());
        return;
      case TexKind::Registry: {
        const auto& x = a.as<TexRegistry>();
        node(*x.registerName);
        text(x.registerKind.view());
        node(*x.registerValue);
        text(x.blankBefore.view());
        return;
      }
      default:
        return;
    }
  }

  const KnownItems* known_ = nullptr;
};

}  // namespace

std::uint64_t meaningHash(const Tex& node) {
  MeaningHash h;
  h.node(node);
  return h.finish();
}

std::uint64_t meaningHash(const Tex& node, const KnownItems& known) {
  MeaningHash h;
  h.known_ = &known;
  h.node(node);
  return h.finish();
}

std::uint64_t itemsHash(const NodeList& list) {
  MeaningHash h;
  h.items(list);
  return h.h;
}

void hashItem(MeaningHashSteps& steps, const Tex& node) {
  MeaningHash h;
  h.h = steps.h;
  h.node(node);
  steps.h = h.h;
}

std::strong_ordering compare(const Tex& a, const Tex& b) { return ordering(Walk<false>::nodes(a, b)); }
std::strong_ordering compare(const Pos& a, const Pos& b) { return ordering(positions(a, b)); }

bool operator==(const Tex& a, const Tex& b) { return Walk<true>::nodes(a, b) == 0; }
bool sameMeaning(const Tex& a, const Tex& b) { return Walk<true, false>::nodes(a, b) == 0; }
bool operator==(const Pos& a, const Pos& b) { return positions(a, b) == 0; }

const Tex& max(const Tex& a, const Tex& b) { return compare(a, b) > 0 ? a : b; }
const Pos& max(const Pos& a, const Pos& b) { return compare(a, b) > 0 ? a : b; }
const Tex& min(const Tex& a, const Tex& b) { return compare(a, b) > 0 ? b : a; }
const Pos& min(const Pos& a, const Pos& b) { return compare(a, b) > 0 ? b : a; }

}  // namespace morvane
