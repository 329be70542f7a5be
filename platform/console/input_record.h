#pragma once
#include <cstdint>

// What the console host's input queue holds: key, mouse and focus records.
namespace console {

// One console input record, as the mouse screens read them.
struct InputRecord {
  enum class Kind : uint8_t { Key, Mouse, Focus };

  // Mouse button bits.
  static constexpr uint32_t kLeftButton = 1;
  static constexpr uint32_t kRightButton = 2;
  // Mouse event flags.
  static constexpr uint32_t kMoved = 1;
  static constexpr uint32_t kDoubleClick = 2;
  static constexpr uint32_t kWheeled = 4;

  // Key codes for keys that carry no printable character.
  static constexpr uint16_t kBackspace = 8;
  static constexpr uint16_t kTab = 9;
  static constexpr uint16_t kEnter = 13;
  static constexpr uint16_t kEscape = 27;
  static constexpr uint16_t kSpace = 32;

  Kind kind = Kind::Focus;

  // Key records.
  bool keyDown = false;
  char32_t character = 0;  // Unicode; 0 for keys without one
  uint16_t keyCode = 0;

  // Mouse records.
  int16_t x = 0;
  int16_t y = 0;
  uint32_t buttons = 0;
  uint32_t flags = 0;

  static InputRecord Key(bool down, char32_t character, uint16_t keyCode) {
    InputRecord r;
    r.kind = Kind::Key;
    r.keyDown = down;
    r.character = character;
    r.keyCode = keyCode;
    return r;
  }
  // A cell beyond what 16 bits hold stays beyond every real cell (it never wraps round onto one).
  static InputRecord Mouse(int x, int y, uint32_t buttons, uint32_t flags) {
    InputRecord r;
    r.kind = Kind::Mouse;
    r.x = Coordinate(x);
    r.y = Coordinate(y);
    r.buttons = buttons;
    r.flags = flags;
    return r;
  }
  static InputRecord Focus() { return InputRecord{}; }

 private:
  static int16_t Coordinate(int v) {
    return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
  }
};

}  // namespace console
