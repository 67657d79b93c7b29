// Parse errors: a position and a list of messages, merged across the
// alternatives that failed. Errors never decide which way a parse goes and
// are printed only when a document yields no element ("No match: "), so they
// are built lazily: an error is a position and a handle into the ErrorArena,
// where a merge or a label is one appended node, flattened only to print.
// When the arena is switched off (the parse cannot end in "No match"), every
// error is the empty error and building one costs nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/tex.hpp"

namespace morvane {

enum class MessageKind : std::uint8_t { SysUnexpected, Unexpected, Expecting, Message };

using ErrorRef = std::uint32_t;
inline constexpr ErrorRef kNoMessage = 0;

struct ParseError {
  Point at;
  ErrorRef why = kNoMessage;  // kNoMessage: an error without messages
  bool hasMessages() const { return why != kNoMessage; }
};

struct ErrorMessage {
  MessageKind kind;
  std::string text;
};

class ErrorArena {
 public:
  /// Whether errors are recorded at all.
  bool on() const { return on_; }
  void setOn(bool on) { on_ = on; }
  /// Keeps errors as they are built (their positions, and whether they hold
  /// messages: what the readers look at) but not their texts. For once no
  /// error can be printed any more: a run that records errors throughout
  /// would otherwise keep one node per failure to its end.
  void dropMessages() { dropping_ = true; }

  /// An error at `at` holding one message.
  ParseError message(Point at, MessageKind kind, std::string text) {
    return on_ ? recordMessage(at, kind, std::move(text)) : ParseError{};
  }
  /// An error without messages.
  ParseError empty(Point at) const { return on_ ? ParseError{at, kNoMessage} : ParseError{}; }
  /// The merge rule: messages win over none; else the later position; at one position both, e1's first.
  ParseError merge(const ParseError& e1, const ParseError& e2) { return on_ ? recordMerge(e1, e2) : ParseError{}; }
  /// An expectation label: every expecting message removed, `label` put first.
  ParseError label(const ParseError& e, std::string_view label) { return on_ ? recordLabel(e, label) : ParseError{}; }
  /// Adds a message to an existing error, at its position.
  ParseError add(const ParseError& e, MessageKind kind, std::string text) {
    return on_ ? recordAdd(e, kind, std::move(text)) : ParseError{};
  }

  /// The messages of an error, in order.
  std::vector<ErrorMessage> messages(const ParseError& e) const;

 private:
  struct Node {
    enum class Type : std::uint8_t { Leaf, Join, Label } type;
    MessageKind kind;
    ErrorRef a, b;
    std::string text;
  };
  ErrorRef push(Node node);
  ParseError recordMessage(Point at, MessageKind kind, std::string text);
  ParseError recordMerge(const ParseError& e1, const ParseError& e2);
  ParseError recordLabel(const ParseError& e, std::string_view label);
  ParseError recordAdd(const ParseError& e, MessageKind kind, std::string text);
  void flatten(ErrorRef ref, std::vector<ErrorMessage>& out) const;

  /// What every error with messages refers to once messages are dropped.
  static constexpr ErrorRef kDropped = 0xFFFFFFFFu;

  bool on_ = true;
  bool dropping_ = false;
  std::vector<Node> nodes_{Node{Node::Type::Leaf, MessageKind::Message, 0, 0, {}}};  // index 0 unused
};

/// The written form of an error after "No match: ": position, colon, message lines.
std::string formatParseError(const ParseError& e, const ErrorArena& arena, std::string_view sourceName);

}  // namespace morvane
