#include "platform/window/forwarded_keys.h"

namespace window {
namespace {

bool IsEditingKey(SDL_Keycode sym) {
  return sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_BACKSPACE || sym == SDLK_TAB ||
         sym == SDLK_ESCAPE;
}

// The records of a key press the program did not get from SDL.
Records RecordsOf(const RawKeyPress& key) {
  if (IsEditingKey(key.sym)) return InputTranslator::KeyPress(key.sym);
  if (!key.text.empty()) return InputTranslator::Text(key.text.c_str());
  return {};
}

}  // namespace

Records ForwardedKeys::Press(const RawKeyPress& key, const std::string& composition,
                             Clock::time_point now) {
  Records before = Decide(composition);
  current_ = Pending{};
  current_->key = key;
  current_->compositionBefore = composition;
  current_->pressed = now;
  return before;
}

bool ForwardedKeys::Deliver(const SDL_KeyboardEvent& event, const std::string& composition) {
  // SDL sends a key-down right after the raw press it comes from, or none: a key-down after a
  // press is that press's, whatever SDL calls the key (keypad digits, other layouts).
  if (!current_ || event.state != SDL_PRESSED) return true;
  if (!composition.empty() && (IsEditingKey(current_->key.sym) || !current_->key.text.empty())) {
    current_->held = true;
    return false;
  }
  current_->delivered = true;
  return true;
}

bool ForwardedKeys::HoldText(const std::string& text) {
  if (!current_ || !current_->held || current_->textHeld || text != current_->key.text)
    return false;
  current_->textHeld = true;
  return true;
}

Records ForwardedKeys::Settle(const std::string& composition, Clock::time_point now) {
  if (!current_) return {};
  const bool undecided = !current_->delivered && !current_->held && !current_->answered;
  if (undecided && now < current_->pressed + kAnswerTime) return {};
  return Decide(composition);
}

std::optional<ForwardedKeys::Clock::time_point> ForwardedKeys::Deadline() const {
  if (!current_ || current_->delivered || current_->held || current_->answered) return std::nullopt;
  return current_->pressed + kAnswerTime;
}

Records ForwardedKeys::Decide(const std::string& composition) {
  if (!current_) return {};
  const Pending press = *current_;
  current_.reset();
  if (press.held) return RecordsOf(press.key);
  if (press.delivered || press.key.switchKey) return {};
  // Taken into the composition: a jamo added or removed, a new syllable begun, or the syllable
  // dropped (Backspace on its last jamo, Escape) without a commit.
  const bool composed =
      (!composition.empty() && composition != press.compositionBefore) ||
      (!press.compositionBefore.empty() && composition.empty() && !press.committed);
  if (composed) return {};
  return RecordsOf(press.key);
}

}  // namespace window
