#include "platform/window/keyboard_input.h"

namespace window {

Records KeyboardInput::RawPress(const RawKeyPress& press, Clock::time_point now) {
  return forwarded_.Press(press, composition_, now);
}

Records KeyboardInput::Key(const SDL_KeyboardEvent& event) {
  if (event.type == SDL_KEYUP || forwarded_.Deliver(event, composition_)) return keys_.Key(event);
  return {};
}

Records KeyboardInput::Committed(const char* utf8) {
  if (forwarded_.HoldText(utf8)) return {};
  composition_.clear();
  keys_.SetComposing(false);
  Records records = InputTranslator::Text(utf8);
  forwarded_.Committed();
  return records;
}

void KeyboardInput::Composing(const char* utf8) {
  composition_ = utf8;
  forwarded_.Edited();
  keys_.SetComposing(!composition_.empty());
}

Records KeyboardInput::Settle(Clock::time_point now) {
  return forwarded_.Settle(composition_, now);
}

}  // namespace window
