// What the page's text field (typing.js) hands the program: text that phone keyboards and input
// methods type, which SDL's own page events do not carry (they know no composition, and phone
// keyboards send no key codes). Each becomes the SDL event the window's keyboard already reads
// (keyboard_input.h), queued in order with SDL's own key events.
#include <SDL.h>
#include <emscripten.h>

#include <cstring>

namespace {

// The length of `utf8`'s longest beginning of whole characters that fits `room` bytes.
size_t WholeCharacters(const char* utf8, size_t room) {
  size_t length = std::strlen(utf8);
  if (length <= room) return length;
  length = room;
  while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) --length;
  return length;
}

void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
  SDL_Event event{};
  event.key.type = type;
  event.key.timestamp = SDL_GetTicks();
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

}  // namespace

extern "C" {

// The text being composed now, UTF-8; empty when the composition ended without text. Only the
// beginning that SDL's event holds is shown.
EMSCRIPTEN_KEEPALIVE void TarvelinTextComposing(const char* utf8) {
  SDL_Event event{};
  event.edit.type = SDL_TEXTEDITING;
  event.edit.timestamp = SDL_GetTicks();
  const size_t length = WholeCharacters(utf8, sizeof event.edit.text - 1);
  std::memcpy(event.edit.text, utf8, length);
  event.edit.start = static_cast<Sint32>(length);
  SDL_PushEvent(&event);
}

// Text typed (committed), UTF-8, in as many events as SDL's size allows.
EMSCRIPTEN_KEEPALIVE void TarvelinTextCommitted(const char* utf8) {
  while (*utf8) {
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    size_t length = WholeCharacters(utf8, sizeof event.text.text - 1);
    if (length == 0) length = 1;  // a broken character is passed on, not looped on
    std::memcpy(event.text.text, utf8, length);
    SDL_PushEvent(&event);
    utf8 += length;
  }
}

// A press of Enter (13) or Backspace (8), by the page's key codes, that a phone keyboard gave as an
// edit of the field rather than as a key.
EMSCRIPTEN_KEEPALIVE void TarvelinKeyPressed(int keyCode) {
  if (keyCode != 13 && keyCode != 8) return;
  const bool enter = keyCode == 13;
  const SDL_Keycode sym = enter ? SDLK_RETURN : SDLK_BACKSPACE;
  const SDL_Scancode scancode = enter ? SDL_SCANCODE_RETURN : SDL_SCANCODE_BACKSPACE;
  PushKey(SDL_KEYDOWN, sym, scancode);
  PushKey(SDL_KEYUP, sym, scancode);
}

}  // extern "C"
