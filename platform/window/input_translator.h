#pragma once
#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/console/input_record.h"
#include "platform/window/view_geometry.h"

// Turns SDL's keyboard, text and mouse events into the console's input records.
namespace window {

using Records = std::vector<console::InputRecord>;

class InputTranslator {
 public:
  // A key going down or up. Keys that type a character give nothing here: their character
  // arrives as text (Text) so that layouts and input methods are honoured. While an input
  // method is composing, the editing keys belong to it and give nothing either.
  Records Key(const SDL_KeyboardEvent& event) const;
  // Committed text (SDL_TEXTINPUT, UTF-8): a key press, down and up, for every character.
  static Records Text(const char* utf8);
  // A whole press (down and up) of a key that types no text (Enter, Backspace, ...), whatever is
  // being composed: a key that an input method handed back.
  static Records KeyPress(SDL_Keycode sym);

  // The pointer moved to `cell` (none: outside the console's cells). A record only when the
  // pointer enters another cell, as the console reports moves.
  Records Motion(std::optional<CellPoint> cell);
  Records Button(std::optional<CellPoint> cell, uint8_t sdlButton, bool down, int clicks);
  Records Wheel(std::optional<CellPoint> cell, int notches);

  // The input method's composition is in progress (non-empty SDL_TEXTEDITING text).
  void SetComposing(bool composing) { composing_ = composing; }
  uint32_t Buttons() const { return buttons_; }

 private:
  uint32_t buttons_ = 0;
  std::optional<CellPoint> lastCell_;
  bool composing_ = false;
};

}  // namespace window
