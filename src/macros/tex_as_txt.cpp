#include "macros/tex_as_txt.hpp"

#include <charconv>

namespace morvane::macros {
namespace {

constexpr std::u32string_view kParText = U"\\par";
constexpr std::u32string_view kNewCommand = U"\\newcommand{";
constexpr std::u32string_view kNewEnvironment = U"\\newenvironment{";
constexpr std::u32string_view kDef = U"\\def";

struct Wrapper {
  std::u32string_view open, close;
};
constexpr Wrapper kVerbatim{U"\\begin{verbatim}", U"\\end{verbatim}"};
constexpr Wrapper kAllTT{U"\\begin{alltt}", U"\\end{alltt}"};
// A listing node does not record which of its environments it came from; all
// of them render and are dropped alike, so lstlisting stands for each.
constexpr Wrapper kListing{U"\\begin{lstlisting}", U"\\end{lstlisting}"};

/// Appends `text`: most texts appended here (blanks before a node, the
/// parts of a group) are empty or one character.
[[gnu::always_inline]] inline void append(TextView text, std::u32string& out) {
  if (text.size() == 1)
    out.push_back(text[0]);
  else if (!text.empty())
    out.append(text);
}

void appendNumber(std::int64_t n, std::u32string& out) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  for (const char* p = digits; p != end; ++p) out += static_cast<char32_t>(*p);
}

// "}[" count "]", then "[" default "]" when there is one: the part of a
// \newcommand and a \newenvironment text between the name and the code.
void appendCountAndDefault(std::int64_t count, const OptionalText& defaultArgument, std::u32string& out) {
  out += U"}[";
  appendNumber(count, out);
  out += U']';
  if (defaultArgument.present) {
    out += U'[';
    out += defaultArgument.text.view();
    out += U']';
  }
}

void appendBraced(std::span<const Tex* const> nodes, std::u32string& out) {
  out += U'{';
  texListAsTxt(nodes, out);
  out += U'}';
}

void appendTextNode(const TexTextNode& n, std::u32string& out) {
  // Most nodes are one character without a blank before it.
  append(n.blankBefore.view(), out);
  const Wrapper* wrapper = nullptr;
  switch (n.kind) {
    case TexKind::Verbatim:
      wrapper = &kVerbatim;
      break;
    case TexKind::VerbatimAllTT:
      wrapper = &kAllTT;
      break;
    case TexKind::VerbatimListing:
      wrapper = &kListing;
      break;
    case TexKind::Par:
      // The blank scanner's break node holds "\par" whatever the break looked
      // like; its blank text is the break itself and reads again as it.
      if (n.texText.view() != kParText) out += n.texText.view();
      return;
    default:
      break;
  }
  if (wrapper != nullptr) out += wrapper->open;
  append(n.texText.view(), out);
  if (wrapper != nullptr) out += wrapper->close;
}

/// The text of a definition node (\newcommand, \newenvironment or \def)
/// as the definition command is written: the command, the defined name, the
/// parameters and the braced code.
void appendDefinition(const Tex& node, std::u32string& out) {
  switch (node.kind) {
    case TexKind::NewCommand: {
      const auto& n = node.as<TexNewCommand>();
      out += n.blankBefore.view();
      out += kNewCommand;
      texAsTxt(*n.macroName, out);
      appendCountAndDefault(n.argumentCount, n.defaultArgument, out);
      appendBraced(n.macroBody, out);
      break;
    }
    case TexKind::NewEnvironment: {
      const auto& n = node.as<TexNewEnvironment>();
      out += n.blankBefore.view();
      out += kNewEnvironment;
      out += n.environmentName.view();
      appendCountAndDefault(n.argumentCount, n.defaultArgument, out);
      appendBraced(n.beginCode, out);
      appendBraced(n.endCode, out);
      break;
    }
    case TexKind::Def: {
      const auto& n = node.as<TexDef>();
      out += n.blankBefore.view();
      out += kDef;
      texAsTxt(*n.macroName, out);
      texListAsTxt(n.parameterText, out);
      appendBraced(n.macroBody, out);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void texAsTxt(const Tex& node, std::u32string& out) {
  if (isTextKind(node.kind)) {
    appendTextNode(node.as<TexTextNode>(), out);
    return;
  }
  if (isDelimitedKind(node.kind)) {
    const auto& n = node.as<TexDelimited>();
    append(n.blankBefore.view(), out);
    append(n.openText.view(), out);
    texListAsTxt(n.contents, out);
    append(n.closeText.view(), out);
    return;
  }
  switch (node.kind) {
    case TexKind::Command: {
      const auto& n = node.as<TexCommand>();
      append(n.blankBefore.view(), out);
      appendWrittenName(n, out);
      texListAsTxt(n.commandArguments, out);
      return;
    }
    case TexKind::NewCommand:
    case TexKind::NewEnvironment:
      appendDefinition(node, out);
      return;
    case TexKind::NewCommandArg: {
      const auto& n = node.as<TexNewCommandArg>();
      out += n.blankBefore.view();
      out += n.parameterMarker.view();
      appendNumber(n.parameterNumber, out);
      return;
    }
    case TexKind::NewCommandArgExp:
      appendNumber(node.as<TexNewCommandArgExp>().parameterNumber, out);
      return;
    case TexKind::Def:
      appendDefinition(node, out);
      return;
    case TexKind::DefArg:
      out += node.as<TexDefArg>().delimiterText.view();
      return;
    case TexKind::DefArgExp: {
      // Number 0 is the "#{" marker: the body's opening brace completes it.
      const std::int64_t number = node.as<TexDefArgExp>().parameterNumber;
      out += U'#';
      if (number != 0) appendNumber(number, out);
      return;
    }
    case TexKind::Tex:
      texListAsTxt(node.as<TexRoot>().contents, out);
      return;
    case TexKind::Empty:
      out += node.as<TexEmpty>().emptyText.view();
      return;
    case TexKind::Registry: {
      const auto& n = node.as<TexRegistry>();
      out += n.blankBefore.view();
      texAsTxt(*n.registerValue, out);
      return;
    }
    default:  // the text and delimited kinds are handled above
      return;
  }
}

std::u32string texAsTxt(const Tex& node) {
  std::u32string out;
  texAsTxt(node, out);
  return out;
}

void texListAsTxt(std::span<const Tex* const> nodes, std::u32string& out) {
  for (const Tex* node : nodes) {
    // Most items are one character read as a symbol, with no blank before it.
    if (node->kind == TexKind::Symbol) {
      const auto& n = node->as<TexTextNode>();
      if (n.blankBefore.empty() && n.texText.size() == 1) {
        out.push_back(n.texText[0]);
        continue;
      }
    }
    texAsTxt(*node, out);
  }
}

std::u32string texListAsTxt(std::span<const Tex* const> nodes) {
  std::u32string out;
  texListAsTxt(nodes, out);
  return out;
}

}  // namespace morvane::macros
