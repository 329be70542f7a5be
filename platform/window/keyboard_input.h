#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/window/forwarded_keys.h"
#include "platform/window/input_translator.h"
#include "platform/window/raw_keys.h"

// The window's keyboard: SDL's key, text and composition events and the display server's raw key
// presses, turned into the console's key records in the order the user typed them. It owns what
// typing carries from one event to the next: the text an input method is composing (drawn at the
// cursor by the presenter) and the key presses still waiting to be judged (forwarded_keys.h).
namespace window {

class KeyboardInput {
 public:
  using Clock = std::chrono::steady_clock;

  // A key press as the display server reported it, before SDL gave it to an input method;
  // `ticks`: SDL's time stamp of it.
  Records RawPress(const RawKeyPress& press, uint32_t ticks, Clock::time_point now);
  // SDL_KEYDOWN or SDL_KEYUP.
  Records Key(const SDL_KeyboardEvent& event);
  // SDL_TEXTINPUT: text the input method (or the layout) committed, UTF-8.
  Records Committed(const char* utf8);
  // SDL_TEXTEDITING: the text being composed now, UTF-8; empty when nothing is.
  Records Composing(const char* utf8);

  // Every event so far has been taken: the records of key presses that can now be judged.
  Records Settle(Clock::time_point now);
  // When a key press waiting for the input method's answer is to be judged without it.
  std::optional<Clock::time_point> Deadline() const { return forwarded_.Deadline(); }

  const std::string& Composition() const { return forwarded_.Composition(); }

 private:
  InputTranslator keys_;
  ForwardedKeys forwarded_;
};

}  // namespace window
