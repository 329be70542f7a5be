/*
 * Routes each event through the waiting presses and the translator; records held back come out of
 * a later call.
 */
#include "platform/window/keyboard_input.h"

namespace window {

Records KeyboardInput::RawPress(const RawKeyPress& press, uint32_t ticks, Clock::time_point now) {
  return forwarded_.Press(press, ticks, now);
}

Records KeyboardInput::Key(const SDL_KeyboardEvent& event) {
  // A key going up skips Deliver, which judges only key-downs.
  if (event.type == SDL_KEYUP || forwarded_.Deliver(event)) return keys_.Key(event);
  return {};
}

Records KeyboardInput::Committed(const char* utf8) {
  if (forwarded_.HoldText(utf8)) return {};
  // Reached only by text not held back; editing keys translate again from here.
  keys_.SetComposing(false);
  return forwarded_.Committed(InputTranslator::Text(utf8));
}

Records KeyboardInput::Composing(const char* utf8) {
  keys_.SetComposing(*utf8 != '\0');
  return forwarded_.Edited(utf8);
}

Records KeyboardInput::Settle(Clock::time_point now) { return forwarded_.Settle(now); }

}  // namespace window
