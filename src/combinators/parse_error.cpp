/*
 * Records parse errors as nodes appended to one vector and turns them into text on demand. The
 * record functions return a position with a node's index, so children are stored before their
 * parents. messages() walks that tree through flatten() into an ordered list, and
 * formatParseError() groups the list by kind into printed lines. Once dropping_ is set, push()
 * appends nothing, yet positions are still merged the same way.
 */
#include "combinators/parse_error.hpp"

#include <algorithm>
#include <utility>

namespace morvane {
namespace {

bool later(Point a, Point b) { return a.line != b.line ? a.line > b.line : a.column > b.column; }

}  // namespace

ErrorRef ErrorArena::push(Node node) {
  // kDropped differs from kNoMessage, so hasMessages() stays true and recordMerge() picks the same
  // positions as when texts are kept.
  if (dropping_) return kDropped;
  nodes_.push_back(std::move(node));
  // Index 0 is taken by the placeholder node, so the first push gives 1 and no recorded node can
  // equal kNoMessage.
  return static_cast<ErrorRef>(nodes_.size() - 1);
}

ParseError ErrorArena::recordMessage(Point at, MessageKind kind, std::string text) {
  return {at, push(Node{Node::Type::Leaf, kind, 0, 0, std::move(text)})};
}

ParseError ErrorArena::recordMerge(const ParseError& e1, const ParseError& e2) {
  if (!e2.hasMessages() && e1.hasMessages()) return e1;
  if (!e1.hasMessages() && e2.hasMessages()) return e2;
  if (e1.at != e2.at) return later(e1.at, e2.at) ? e1 : e2;
  // Here both errors lack messages and share a position, so no node is needed.
  if (!e1.hasMessages()) return e1;
  return {e1.at, push(Node{Node::Type::Join, MessageKind::Message, e1.why, e2.why, {}})};
}

ParseError ErrorArena::recordLabel(const ParseError& e, std::string_view label) {
  // An error without messages gains one here: its child is kNoMessage, which flatten() skips,
  // leaving only the label.
  return {e.at, push(Node{Node::Type::Label, MessageKind::Expecting, e.why, 0, std::string(label)})};
}

ParseError ErrorArena::recordAdd(const ParseError& e, MessageKind kind, std::string text) {
  ErrorRef leaf = push(Node{Node::Type::Leaf, kind, 0, 0, std::move(text)});
  if (!e.hasMessages()) return {e.at, leaf};
  return {e.at, push(Node{Node::Type::Join, MessageKind::Message, e.why, leaf, {}})};
}

void ErrorArena::flatten(ErrorRef ref, std::vector<ErrorMessage>& out) const {
  // Iterative, so that a long chain of joins cannot exhaust the stack.
  struct Frame {
    ErrorRef ref;
    bool labelDone;
    std::size_t mark;
  };
  std::vector<Frame> stack{{ref, false, 0}};
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    // kDropped is no index into nodes_, so it must be skipped before the lookup below.
    if (f.ref == kNoMessage || f.ref == kDropped) continue;
    const Node& n = nodes_[f.ref];
    switch (n.type) {
      case Node::Type::Leaf:
        out.push_back({n.kind, n.text});
        break;
      case Node::Type::Join:
        // The stack is last in, first out: b goes on first so that a's messages come out first.
        stack.push_back({n.b, false, 0});
        stack.push_back({n.a, false, 0});
        break;
      case Node::Type::Label:
        if (!f.labelDone) {
          // Flatten the child first, then drop its expectations and put the label in front.
          stack.push_back({f.ref, true, out.size()});
          stack.push_back({n.a, false, 0});
        } else {
          // Only messages from the mark on belong to the labelled child. With one earlier message
          // the mark is 1: a child giving unexpected x and expecting y leaves the earlier message,
          // expecting label, unexpected x.
          std::vector<ErrorMessage> tail(out.begin() + static_cast<std::ptrdiff_t>(f.mark), out.end());
          out.resize(f.mark);
          out.push_back({MessageKind::Expecting, n.text});
          for (auto& m : tail)
            if (m.kind != MessageKind::Expecting) out.push_back(std::move(m));
        }
        break;
    }
  }
}

std::vector<ErrorMessage> ErrorArena::messages(const ParseError& e) const {
  std::vector<ErrorMessage> out;
  flatten(e.why, out);
  return out;
}

namespace {

// Drops empty texts and repeats, keeping first occurrences in order.
std::vector<std::string> clean(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts)
    if (!t.empty() && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  return out;
}

std::string commasOr(const std::vector<std::string>& items) {
  if (items.empty()) return {};
  if (items.size() == 1) return items[0];
  std::string s;
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    if (i > 0) s += ", ";
    s += items[i];
  }
  return s + " or " + items.back();
}

std::string showMany(std::string_view prefix, const std::vector<std::string>& texts) {
  auto items = clean(texts);
  if (items.empty()) return {};
  if (prefix.empty()) return commasOr(items);
  return std::string(prefix) + " " + commasOr(items);
}

}  // namespace

std::string formatParseError(const ParseError& e, const ErrorArena& arena, std::string_view sourceName) {
  std::string out;
  const std::string place = "(line " + std::to_string(e.at.line) + ", column " + std::to_string(e.at.column) + ")";
  if (sourceName.empty()) {
    out = place;
  } else {
    // GCC 12 at -O3 warns that the copies of `"\"" + std::string(...)` may
    // overlap (-Wrestrict), for sizes no string has: a false positive of its
    // inlined std::string::insert.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    out = "\"" + std::string(sourceName) + "\" " + place;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  }
  out += ":";
  const auto messages = arena.messages(e);
  if (messages.empty()) return out + "unknown parse error";

  // Indexed by the numeric value of MessageKind, so the order of its four members must match the
  // indices used here.
  std::vector<std::string> byKind[4];
  for (const auto& m : messages) byKind[static_cast<int>(m.kind)].push_back(m.text);
  const auto& sysUnexpected = byKind[0];
  const auto& unexpected = byKind[1];

  std::vector<std::string> lines;
  // An Unexpected message hides the SysUnexpected ones; without it only the first of them is
  // shown. The character readers leave its text empty at the end of input.
  if (unexpected.empty() && !sysUnexpected.empty()) {
    const std::string& first = sysUnexpected.front();
    lines.push_back("unexpected " + (first.empty() ? std::string("end of input") : first));
  }
  lines.push_back(showMany("unexpected", unexpected));
  lines.push_back(showMany("expecting", byKind[2]));
  lines.push_back(showMany("", byKind[3]));
  // clean() drops the empty lines that showMany() returns for absent kinds.
  for (const auto& line : clean(lines)) out += "\n" + line;
  return out;
}

}  // namespace morvane
