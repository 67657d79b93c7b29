#include "render/blank_text.hpp"

namespace morvane::render {
namespace {

constexpr char32_t kTie = U'~';

// The leading-run recogniser of collapseBlanks, fed one character at a time so
// that it can follow stripBlankComments without a text in between.
class LeadingRun {
 public:
  explicit LeadingRun(TextOut& out) : out_(out) {}

  bool done() const { return state_ == State::Done; }

  void put(char32_t c) {
    switch (state_) {
      case State::Done:
        out_.push_back(c);
        return;
      case State::Start:
        if (c == U' ' || c == U'\r') {
          state_ = State::Space;
        } else if (c == U'\n') {
          state_ = State::Line;
        } else if (c == kTie) {
          state_ = State::Tie;
        } else {
          state_ = State::Done;
          out_.push_back(c);
        }
        return;
      case State::Space:
      case State::Line:
        if (c == U' ') return;
        if (c == U'\n') {
          state_ = State::Line;
          return;
        }
        if (c == kTie) {
          state_ = State::Tie;
          return;
        }
        break;  // a carriage return or any other character ends the run
      case State::Tie:
        if (c == U' ' || c == U'\n' || c == kTie || c == U'\r') return;
        break;
    }
    out_.push_back(state_ == State::Line ? U'\n' : U' ');
    out_.push_back(c);
    state_ = State::Done;
  }

  // A run that reaches the end of the text is one space, whatever it held.
  void finish() {
    if (state_ != State::Start && state_ != State::Done) out_.push_back(U' ');
  }

 private:
  enum class State { Start, Space, Line, Tie, Done };
  TextOut& out_;
  State state_ = State::Start;
};

// Calls sink on every character that stripBlankComments keeps.
template <class Sink>
void forEachKept(TextView text, Sink&& sink) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r') continue;
    if (c == U'%') {
      i = text.find(U'\n', i + 1);
      if (i == TextView::npos) return;
      continue;
    }
    sink(c);
  }
}

}  // namespace

void stripBlankComments(TextView text, TextOut& out) {
  forEachKept(text, [&out](char32_t c) { out.push_back(c); });
}

std::u32string stripBlankComments(TextView text) {
  TextOut out;
  stripBlankComments(text, out);
  return out.str();
}

void collapseBlanks(TextView text, TextOut& out) {
  LeadingRun run(out);
  std::size_t i = 0;
  while (i < text.size() && !run.done()) run.put(text[i++]);
  out.append(text.substr(i));
  run.finish();
}

std::u32string collapseBlanks(TextView text) {
  TextOut out;
  collapseBlanks(text, out);
  return out.str();
}

// Every node prints its blank through here, mostly none or one space: the
// string's appends are made in place rather than called.
[[gnu::flatten]] void appendCleanedBlank(TextView blank, TextOut& out) {
  if (blank.empty()) return;
  if (blank.size() == 1 && blank[0] == U' ') {
    out.push_back(U' ');
    return;
  }
  LeadingRun run(out);
  forEachKept(blank, [&run](char32_t c) { run.put(c); });
  run.finish();
}

std::u32string cleanedBlank(TextView blank) {
  TextOut out;
  appendCleanedBlank(blank, out);
  return out.str();
}

}  // namespace morvane::render
