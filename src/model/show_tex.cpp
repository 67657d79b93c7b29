/*
 * Appends nodes, node lists and positions to a caller's string as one-line literal text. A node is
 * written as its kind's name followed by its fields, and a field that holds a node or a list leads
 * back into the same functions, so the recursion goes as deep as the nodes nest. The level passed
 * down decides about parentheses: fields get them where needed, list elements do not. Output is
 * only ever appended, so the order of the calls is the order of the text.
 */
#include "model/show_tex.hpp"

#include <charconv>

#include "model/show_text.hpp"

namespace morvane {
namespace {

// Level above which a negative number is wrapped.
constexpr int kNegativeWrapLevel = 6;

// The sign and the level together decide the parentheses: at field level 11, -3 becomes "(-3)"
// while 3 stays "3"; at level 6 or below -3 stays bare.
void showNumber(int level, std::int64_t n, std::string& out) {
  // The longest 64-bit value, the minimum, takes 20 characters with its sign, so the conversion
  // cannot run out of room. No terminator is written, hence the append by range below.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  const bool wrap = n < 0 && level > kNegativeWrapLevel;
  if (wrap) out += '(';
  out.append(digits, end);
  if (wrap) out += ')';
}

// Writes the fields of one node, each after one blank, in the order called.
class Fields {
 public:
  explicit Fields(std::string& out) : out_(out) {}

  // Both positions go out at field level, so each is wrapped and the pair reads like "(Start 1 2)
  // (Stop 1 5)".
  Fields& span(Point start, Point stop) {
    out_ += ' ';
    showPos(kFieldLevel, startOf(start), out_);
    out_ += ' ';
    showPos(kFieldLevel, stopOf(stop), out_);
    return *this;
  }
  Fields& text(TextView t) {
    out_ += ' ';
    showQuotedText(t, out_);
    return *this;
  }
  Fields& number(std::int64_t n) {
    out_ += ' ';
    showNumber(kFieldLevel, n, out_);
    return *this;
  }
  // An absent text and a present but empty one stay distinct: `Nothing` against `(Just "")`. The
  // parentheses are unconditional because the value is written only as a field.
  Fields& optional(const OptionalText& t) {
    out_ += ' ';
    if (!t.present) {
      out_ += "Nothing";
      return *this;
    }
    out_ += "(Just ";
    showQuotedText(t.text, out_);
    out_ += ')';
    return *this;
  }
  Fields& node(const Tex& n) {
    out_ += ' ';
    showTexNode(kFieldLevel, n, out_);
    return *this;
  }
  Fields& list(const NodeList& nodes) {
    out_ += ' ';
    showTexList(nodes, out_);
    return *this;
  }

 private:
  std::string& out_;
};

// The two kind tests come first because each covers kinds that share one node struct; the switch
// then takes the kinds with a struct of their own. The order of the chained calls fixes the
// printed field order, so reordering them changes the output.
void showFields(const Tex& node, std::string& out) {
  Fields f(out);
  if (isTextKind(node.kind)) {
    const auto& n = node.as<TexTextNode>();
    f.span(n.texStart, n.texStop).text(n.texText).text(n.blankBefore);
    return;
  }
  if (isDelimitedKind(node.kind)) {
    const auto& n = node.as<TexDelimited>();
    f.span(n.texStart, n.texStop).text(n.openText).text(n.closeText).list(n.contents).text(n.blankBefore);
    return;
  }
  switch (node.kind) {
    case TexKind::Command: {
      const auto& n = node.as<TexCommand>();
      // Kept in a local so that the view passed to `text` below refers to a string that is still
      // alive. Without let prefixes the stored name is used directly.
      const std::u32string written = n.letPrefixes == 0 ? std::u32string() : writtenName(n);
      f.span(n.texStart, n.texStop).text(n.letPrefixes == 0 ? n.commandName.view() : TextView(written));
      f.list(n.commandArguments).text(n.blankBefore);
      return;
    }
    case TexKind::NewCommand: {
      const auto& n = node.as<TexNewCommand>();
      f.span(n.texStart, n.texStop).node(*n.macroName).number(n.argumentCount).optional(n.defaultArgument);
      f.list(n.macroBody).text(n.blankBefore);
      return;
    }
    case TexKind::NewEnvironment: {
      const auto& n = node.as<TexNewEnvironment>();
      f.span(n.texStart, n.texStop).text(n.environmentName).number(n.argumentCount);
      f.optional(n.defaultArgument).list(n.beginCode).list(n.endCode).text(n.blankBefore);
      return;
    }
    case TexKind::NewCommandArg: {
      const auto& n = node.as<TexNewCommandArg>();
      f.span(n.texStart, n.texStop).number(n.parameterNumber).text(n.parameterMarker).text(n.blankBefore);
      return;
    }
    case TexKind::NewCommandArgExp: {
      const auto& n = node.as<TexNewCommandArgExp>();
      f.span(n.texStart, n.texStop).number(n.parameterNumber);
      return;
    }
    case TexKind::Def: {
      const auto& n = node.as<TexDef>();
      f.span(n.texStart, n.texStop).node(*n.macroName).list(n.parameterText).list(n.macroBody);
      f.text(n.blankBefore);
      return;
    }
    case TexKind::DefArg: {
      const auto& n = node.as<TexDefArg>();
      f.span(n.texStart, n.texStop).text(n.delimiterText);
      return;
    }
    case TexKind::DefArgExp: {
      const auto& n = node.as<TexDefArgExp>();
      f.span(n.texStart, n.texStop).number(n.parameterNumber);
      return;
    }
    case TexKind::Tex: {
      const auto& n = node.as<TexRoot>();
      f.span(n.texStart, n.texStop).list(n.contents);
      return;
    }
    case TexKind::Empty:
      f.text(node.as<TexEmpty>().emptyText);
      return;
    case TexKind::Registry: {
      const auto& n = node.as<TexRegistry>();
      f.span(n.texStart, n.texStop).node(*n.registerName).text(n.registerKind).node(*n.registerValue);
      f.text(n.blankBefore);
      return;
    }
    default:  // the text and delimited kinds are handled above
      return;
  }
}

}  // namespace

// The kind's name is written without a trailing blank, since every field brings its own leading
// one.
void showTexNode(int level, const Tex& node, std::string& out) {
  const bool wrap = level >= kFieldLevel;
  if (wrap) out += '(';
  out += texKindName(node.kind);
  showFields(node, out);
  if (wrap) out += ')';
}

// Brackets and commas already separate the elements, so they are printed at the top level without
// parentheses. The pointers are dereferenced unchecked: none may be null.
void showTexList(std::span<const Tex* const> nodes, std::string& out) {
  out += '[';
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) out += ',';
    showTexNode(kTopLevel, *nodes[i], out);
  }
  out += ']';
}

std::string showTexList(std::span<const Tex* const> nodes) {
  std::string out;
  showTexList(nodes, out);
  return out;
}

void showPos(int level, const Pos& pos, std::string& out) {
  const bool wrap = level >= kFieldLevel;
  if (wrap) out += '(';
  out += pos.kind == Pos::Kind::Start ? "Start " : "Stop ";
  showNumber(kFieldLevel, pos.posLine, out);
  out += ' ';
  showNumber(kFieldLevel, pos.posColumn, out);
  if (wrap) out += ')';
}

}  // namespace morvane
