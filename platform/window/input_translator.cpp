/*
 * Makes console records from SDL events by three routes: keys through a table and a few rules,
 * text character by character, and the pointer by cell. Key gives nothing for a plain character
 * key, so its character comes once, through Text. The pointer methods share the held buttons and
 * the last reported cell: Button keeps the buttons, and Motion and Wheel put them into their own
 * records.
 */
#include "platform/window/input_translator.h"

#include <string_view>

#include "platform/console/cp949.h"

namespace window {
namespace {

using console::InputRecord;

// Windows virtual-key codes, which the console's key records carry.
constexpr uint16_t kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12, kVkPause = 0x13,
                   kVkCapital = 0x14, kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23,
                   kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28,
                   kVkInsert = 0x2D, kVkDelete = 0x2E, kVkF1 = 0x70;

// `character` is 0 for a key that the console reports by its code alone, such as an arrow or
// Shift.
struct SpecialKey {
  SDL_Keycode sym;
  char32_t character;
  uint16_t keyCode;
};

// Keys that type no text but that the console reports, with the character it gives them.
constexpr SpecialKey kSpecialKeys[] = {
    {SDLK_RETURN, U'\r', InputRecord::kEnter},
    {SDLK_KP_ENTER, U'\r', InputRecord::kEnter},
    {SDLK_BACKSPACE, U'\b', InputRecord::kBackspace},
    {SDLK_TAB, U'\t', InputRecord::kTab},
    {SDLK_ESCAPE, 27, InputRecord::kEscape},
    {SDLK_LEFT, 0, kVkLeft},
    {SDLK_UP, 0, kVkUp},
    {SDLK_RIGHT, 0, kVkRight},
    {SDLK_DOWN, 0, kVkDown},
    {SDLK_HOME, 0, kVkHome},
    {SDLK_END, 0, kVkEnd},
    {SDLK_PAGEUP, 0, kVkPrior},
    {SDLK_PAGEDOWN, 0, kVkNext},
    {SDLK_INSERT, 0, kVkInsert},
    {SDLK_DELETE, 0, kVkDelete},
    {SDLK_PAUSE, 0, kVkPause},
    {SDLK_CAPSLOCK, 0, kVkCapital},
    {SDLK_LSHIFT, 0, kVkShift},
    {SDLK_RSHIFT, 0, kVkShift},
    {SDLK_LCTRL, 0, kVkControl},
    {SDLK_RCTRL, 0, kVkControl},
    {SDLK_LALT, 0, kVkMenu},
    {SDLK_RALT, 0, kVkMenu},
};

// Keys that Key drops, going down or up, while a composition is in progress; arrows and the other
// table keys still pass.
bool IsEditingKey(SDL_Keycode sym) {
  return sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_BACKSPACE || sym == SDLK_TAB ||
         sym == SDLK_ESCAPE;
}

// The virtual-key code of a typed character: letters and digits have their own.
uint16_t KeyCodeOf(char32_t c) {
  // Both cases share the capital's code: 'a' and 'A' give 0x41.
  if (c >= U'a' && c <= U'z') return static_cast<uint16_t>(c - U'a' + U'A');
  if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U' ')
    return static_cast<uint16_t>(c);
  // Other characters, Hangul and punctuation among them, have code 0 here and are known by the
  // record's character alone.
  return 0;
}

}  // namespace

Records InputTranslator::Key(const SDL_KeyboardEvent& event) const {
  const bool down = event.state == SDL_PRESSED;
  const SDL_Keycode sym = event.keysym.sym;
  const uint16_t mod = event.keysym.mod;
  if (composing_ && IsEditingKey(sym)) return {};
  for (const SpecialKey& key : kSpecialKeys) {
    if (key.sym == sym) return {InputRecord::Key(down, key.character, key.keyCode)};
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    // SDL numbers F1 to F12 in sequence, as the virtual-key codes are: F5 gives 0x70 + 4 = 0x74.
    return {InputRecord::Key(down, 0, static_cast<uint16_t>(kVkF1 + (sym - SDLK_F1)))};
  }
  // Ctrl with a letter types no text; the console gives it the control character.
  if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z) {
    // Ctrl+C gives character 3 with key code 0x43. With Alt held as well nothing is made here,
    // since layouts use that pair (AltGr) to type characters, which come as text.
    return {InputRecord::Key(down, static_cast<char32_t>(sym - SDLK_a + 1),
                             KeyCodeOf(static_cast<char32_t>(sym)))};
  }
  return {};
}

// Searches the table only, so the function keys and Ctrl with a letter, which Key works out by
// rule, give no records here.
Records InputTranslator::KeyPress(SDL_Keycode sym) {
  for (const SpecialKey& key : kSpecialKeys) {
    if (key.sym == sym)
      return {InputRecord::Key(true, key.character, key.keyCode),
              InputRecord::Key(false, key.character, key.keyCode)};
  }
  return {};
}

Records InputTranslator::Text(const char* utf8) {
  Records records;
  const std::string_view text(utf8);
  for (size_t pos = 0; pos < text.size();) {
    // DecodeUtf8 moves `pos` past the character it read; the loop has no step of its own.
    const char32_t c = cp949::DecodeUtf8(text, pos);
    records.push_back(InputRecord::Key(true, c, KeyCodeOf(c)));
    records.push_back(InputRecord::Key(false, c, KeyCodeOf(c)));
  }
  return records;
}

Records InputTranslator::Motion(std::optional<CellPoint> cell) {
  if (!cell) {
    // Forgetting the cell makes the pointer's return give a record even when it comes back to the
    // same cell.
    lastCell_.reset();
    return {};
  }
  if (lastCell_ && lastCell_->x == cell->x && lastCell_->y == cell->y) return {};
  lastCell_ = cell;
  return {InputRecord::Mouse(cell->x, cell->y, buttons_, InputRecord::kMoved)};
}

Records InputTranslator::Button(std::optional<CellPoint> cell, uint8_t sdlButton, bool down,
                                int clicks) {
  uint32_t bit = 0;
  if (sdlButton == SDL_BUTTON_LEFT) bit = InputRecord::kLeftButton;
  if (sdlButton == SDL_BUTTON_RIGHT) bit = InputRecord::kRightButton;
  if (bit == 0) return {};
  // Updated before the cell is checked, so a button released outside the cells does not stay held
  // in later records.
  buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
  if (!cell) return {};
  // A move within the clicked cell then gives no record of its own.
  lastCell_ = cell;
  // SDL counts clicks in a row, so a third press is marked as a double click too; a release never
  // is.
  const uint32_t flags = (down && clicks >= 2) ? InputRecord::kDoubleClick : 0;
  return {InputRecord::Mouse(cell->x, cell->y, buttons_, flags)};
}

Records InputTranslator::Wheel(std::optional<CellPoint> cell, int notches) {
  if (!cell || notches == 0) return {};
  // As the console does: the signed wheel delta, 120 a notch, in the high word of the buttons.
  const uint32_t delta = static_cast<uint16_t>(static_cast<int16_t>(notches * 120));
  // One notch back is -120, which as 16 bits is 0xFF88 and lands as 0xFF880000 above the held
  // buttons.
  return {InputRecord::Mouse(cell->x, cell->y, buttons_ | (delta << 16), InputRecord::kWheeled)};
}

}  // namespace window
