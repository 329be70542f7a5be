#include "platform/window/forwarded_keys.h"

namespace window {
namespace {

bool IsEditingKey(SDL_Keycode sym) {
  return sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_BACKSPACE || sym == SDLK_TAB ||
         sym == SDLK_ESCAPE;
}

// A key that types a letter, which an input method that takes it composes.
bool IsLetter(const RawKeyPress& key) {
  if (key.text.size() != 1) return false;
  const char c = key.text[0];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The records of a key press the program did not get from SDL.
Records RecordsOf(const RawKeyPress& key) {
  if (IsEditingKey(key.sym)) return InputTranslator::KeyPress(key.sym);
  if (!key.text.empty()) return InputTranslator::Text(key.text.c_str());
  return {};
}

void Append(Records& records, const Records& more) {
  records.insert(records.end(), more.begin(), more.end());
}

}  // namespace

Records ForwardedKeys::Press(const RawKeyPress& key, uint32_t ticks, Clock::time_point now) {
  Records before = Advance();
  Pending press;
  press.key = key;
  press.ticks = ticks;
  press.pressed = now;
  press.before = composition_;
  waiting_.push_back(press);
  return before;
}

bool ForwardedKeys::Deliver(const SDL_KeyboardEvent& event) {
  // SDL sends a key-down right after the raw press it comes from, or none: a key-down after a
  // press is that press's, whatever SDL calls the key (keypad digits, other layouts).
  if (waiting_.empty() || event.state != SDL_PRESSED) return true;
  Pending& press = waiting_.back();
  if (press.delivered || press.held || press.late) return true;
  const bool typing = IsEditingKey(press.key.sym) || !press.key.text.empty();
  if (typing && !press.key.switchKey &&
      event.timestamp - press.ticks >= static_cast<uint32_t>(kAnswerTime.count())) {
    press.late = true;
    return false;
  }
  if (typing && (!composition_.empty() || waiting_.size() > 1)) {
    press.held = true;
    return false;
  }
  press.delivered = true;
  return true;
}

bool ForwardedKeys::HoldText(const std::string& text) {
  if (waiting_.empty()) return false;
  Pending& press = waiting_.back();
  if (!(press.held || press.late) || press.textHeld || text != press.key.text) return false;
  press.textHeld = true;
  return true;
}

Records ForwardedKeys::Committed(const Records& text) {
  Records records = Advance();
  Append(records, text);
  composition_.clear();
  if (!waiting_.empty()) waiting_.front().committed = waiting_.front().answered = true;
  Append(records, Advance());
  return records;
}

Records ForwardedKeys::Edited(const std::string& composition) {
  Records records = Advance();
  composition_ = composition;
  if (!waiting_.empty()) waiting_.front().answered = true;
  Append(records, Advance());
  return records;
}

Records ForwardedKeys::Settle(Clock::time_point now) {
  Records records = Advance();
  while (!waiting_.empty() && now >= waiting_.front().pressed + kAnswerTime) {
    Append(records, Decide());
    Append(records, Advance());
  }
  return records;
}

std::optional<ForwardedKeys::Clock::time_point> ForwardedKeys::Deadline() const {
  if (waiting_.empty()) return std::nullopt;
  return waiting_.front().pressed + kAnswerTime;
}

// Whether the input method has said all it says for the oldest press, as a Hangul input method
// answers for such a key; the answers after it are the next press's.
bool ForwardedKeys::Complete(const Pending& press) const {
  if (press.delivered) return true;
  // Delivered while a syllable was being composed: it follows the syllable's commit.
  if (press.held) return press.committed || press.before.empty();
  if (press.key.switchKey || RecordsOf(press.key).empty()) return true;  // types nothing
  if (IsLetter(press.key))
    return !composition_.empty() && (composition_ != press.before || press.committed);
  if (press.before.empty()) return press.answered;
  if (press.committed) return true;
  // Backspace takes a jamo or the syllable back; another key composed (an input method that
  // composes digits, say). An emptied composition without a commit is not an answer yet for
  // other keys: the commit follows it.
  return composition_ != press.before && (press.key.sym == SDLK_BACKSPACE || !composition_.empty());
}

Records ForwardedKeys::Advance() {
  Records records;
  while (!waiting_.empty() && Complete(waiting_.front())) Append(records, Decide());
  return records;
}

Records ForwardedKeys::Decide() {
  const Pending press = waiting_.front();
  waiting_.pop_front();
  if (!waiting_.empty()) {
    Pending& next = waiting_.front();
    next.before = composition_;
    next.committed = next.answered = false;
  }
  if (press.held) return RecordsOf(press.key);
  if (press.delivered || press.key.switchKey) return {};
  // Taken into the composition: a jamo added or removed, a new syllable begun, or the syllable
  // dropped (Backspace on its last jamo, Escape) without a commit.
  const bool composed =
      (!composition_.empty() && (composition_ != press.before || press.committed)) ||
      (!press.before.empty() && composition_.empty() && !press.committed);
  if (composed) return {};
  return RecordsOf(press.key);
}

}  // namespace window
