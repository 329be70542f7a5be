/*
 * Checks how SDL key, text and mouse events become console input records. Key answers for keys
 * that type no text, and Text, which needs no translator, turns UTF-8 into press and release
 * pairs. One test queues both kinds in a fake presenter and reads them back through the console
 * host as a line of bytes. The translator remembers whether text is being composed, the last cell
 * and the held buttons, so the steps within a test depend on their order.
 */
#include "platform/window/input_translator.h"

#include <gtest/gtest.h>

#include "platform/console/console_host.h"
#include "tests/platform/console/fake_presenter.h"

namespace window {
namespace {

using console::InputRecord;

// Fields not set here stay zero, so a test relies on the key symbol, modifiers and direction
// alone.
SDL_KeyboardEvent KeyEvent(SDL_Keycode sym, bool down, uint16_t mod = KMOD_NONE) {
  SDL_KeyboardEvent e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.keysym.sym = sym;
  e.keysym.mod = mod;
  return e;
}

TEST(InputTranslator, KeysThatTypeNoTextBecomeKeyRecordsBothWays) {
  struct Case {
    SDL_Keycode sym;
    uint16_t mod;
    // 0 for keys without a character, which only keyCode tells apart.
    char32_t character;
    uint16_t keyCode;
  } const cases[] = {
      {SDLK_RETURN, KMOD_NONE, U'\r', InputRecord::kEnter},
      {SDLK_KP_ENTER, KMOD_NONE, U'\r', InputRecord::kEnter},
      {SDLK_BACKSPACE, KMOD_NONE, U'\b', InputRecord::kBackspace},
      {SDLK_TAB, KMOD_NONE, U'\t', InputRecord::kTab},
      {SDLK_ESCAPE, KMOD_NONE, 27, InputRecord::kEscape},
      {SDLK_LEFT, KMOD_NONE, 0, 0x25},
      {SDLK_F5, KMOD_NONE, 0, 0x74},
      {SDLK_LSHIFT, KMOD_LSHIFT, 0, 0x10},
      {SDLK_c, KMOD_LCTRL, 3, 'C'},  // Ctrl+C types no text; the console gives it ETX
  };
  InputTranslator translator;
  for (const Case& c : cases) {
    for (bool down : {true, false}) {
      const Records records = translator.Key(KeyEvent(c.sym, down, c.mod));
      ASSERT_EQ(records.size(), 1u) << SDL_GetKeyName(c.sym);
      EXPECT_EQ(records[0].kind, InputRecord::Kind::Key);
      EXPECT_EQ(records[0].keyDown, down);
      EXPECT_EQ(records[0].character, c.character) << SDL_GetKeyName(c.sym);
      EXPECT_EQ(records[0].keyCode, c.keyCode) << SDL_GetKeyName(c.sym);
    }
  }
}

TEST(InputTranslator, TypingKeysWaitForTheirTextAndTheInputMethodKeepsItsEditingKeys) {
  InputTranslator translator;
  // The character arrives later through Text, which makes the release too; a record here as well
  // would enter it twice.
  EXPECT_TRUE(translator.Key(KeyEvent(SDLK_a, true)).empty());
  EXPECT_TRUE(translator.Key(KeyEvent(SDLK_SPACE, true)).empty());
  EXPECT_TRUE(translator.Key(KeyEvent(SDLK_1, false)).empty());

  translator.SetComposing(true);
  EXPECT_TRUE(translator.Key(KeyEvent(SDLK_BACKSPACE, true)).empty());
  EXPECT_TRUE(translator.Key(KeyEvent(SDLK_RETURN, true)).empty());
  translator.SetComposing(false);
  EXPECT_EQ(translator.Key(KeyEvent(SDLK_BACKSPACE, true)).size(), 1u);
}

TEST(InputTranslator, TextGivesAKeyPressForEveryCharacter) {
  const Records records = InputTranslator::Text("a한 ");
  // Three characters times press and release, although the string is five UTF-8 bytes.
  ASSERT_EQ(records.size(), 6u);
  const char32_t expected[] = {U'a', U'한', U' '};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(records[2 * i].keyDown);
    EXPECT_FALSE(records[2 * i + 1].keyDown);
    EXPECT_EQ(records[2 * i].character, expected[i]);
    EXPECT_EQ(records[2 * i + 1].character, expected[i]);
  }
  // The key code is the capital letter while the character keeps its case.
  EXPECT_EQ(records[0].keyCode, 'A');
  EXPECT_EQ(records[4].keyCode, InputRecord::kSpace);
}

// What the user types reaches the program as code page 949; what that cannot hold is '?'.
TEST(InputTranslator, TypedTextReachesALineReadAsCodePage949) {
  testing_support::FakePresenter presenter;
  console::ConsoleHost host;
  host.AttachPresenter(&presenter);
  InputTranslator translator;
  // The emoji is one code point, so it must end as one '?', not one per UTF-16 half.
  Records typed = InputTranslator::Text("한글 ok€ก😀");
  // Enter comes from Key and goes last in the queue; ReadLine returns the line without it.
  const Records enter = translator.Key(KeyEvent(SDLK_RETURN, true));
  typed.insert(typed.end(), enter.begin(), enter.end());
  for (const InputRecord& r : typed) presenter.pending.push_back(r);

  EXPECT_EQ(host.ReadLine(), "\xC7\xD1\xB1\xDB ok\xA2\xE6??");
  // Echoed at the cursor as typed: 2 + 2 + 1 + 2 + 2 + 1 + 1 columns.
  EXPECT_EQ(host.CellAt(0, 0).byte, 0xC7);
  EXPECT_EQ(host.CellAt(0, 0).part, console::Cell::Part::Lead);
  EXPECT_EQ(host.CellAt(9, 0).byte, '?');
  EXPECT_EQ(host.CellAt(10, 0).byte, '?');
}

TEST(InputTranslator, MouseGivesCellsButtonsAndFlags) {
  InputTranslator t;
  const CellPoint a{3, 4}, b{5, 6};
  // Moves: a record only when the pointer enters another cell.
  Records r = t.Motion(a);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].kind, InputRecord::Kind::Mouse);
  EXPECT_EQ(r[0].x, 3);
  EXPECT_EQ(r[0].y, 4);
  EXPECT_EQ(r[0].flags, InputRecord::kMoved);
  EXPECT_TRUE(t.Motion(a).empty());
  // Leaving gives no record but forgets the cell, so entering the same one again counts as a move.
  EXPECT_TRUE(t.Motion(std::nullopt).empty());
  EXPECT_EQ(t.Motion(a).size(), 1u);  // back in after leaving

  // Buttons: the state of both after the change.
  r = t.Button(b, SDL_BUTTON_LEFT, true, 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].buttons, InputRecord::kLeftButton);
  EXPECT_EQ(r[0].flags, 0u);
  r = t.Button(b, SDL_BUTTON_RIGHT, true, 1);
  EXPECT_EQ(r[0].buttons, InputRecord::kLeftButton | InputRecord::kRightButton);
  // The last Motion was also to a, so this record exists only because the presses at b moved the
  // remembered cell.
  r = t.Motion(a);  // dragging keeps the buttons
  EXPECT_EQ(r[0].buttons, InputRecord::kLeftButton | InputRecord::kRightButton);
  r = t.Button(b, SDL_BUTTON_LEFT, false, 1);
  EXPECT_EQ(r[0].buttons, InputRecord::kRightButton);
  // A release outside the cells gives no record but still counts.
  EXPECT_TRUE(t.Button(std::nullopt, SDL_BUTTON_RIGHT, false, 1).empty());
  EXPECT_EQ(t.Buttons(), 0u);
  EXPECT_TRUE(t.Button(b, SDL_BUTTON_MIDDLE, true, 1).empty());

  r = t.Button(b, SDL_BUTTON_LEFT, true, 2);
  EXPECT_EQ(r[0].flags, InputRecord::kDoubleClick);
  // The release clears the left button, which the wheel record's low half would otherwise still
  // show.
  t.Button(b, SDL_BUTTON_LEFT, false, 2);

  r = t.Wheel(b, -1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].flags, InputRecord::kWheeled);
  // The high 16 bits hold a signed distance, 120 per notch: -1 gives 0xFF88, which the cast reads
  // as -120.
  EXPECT_EQ(static_cast<int16_t>(r[0].buttons >> 16), -120);
  EXPECT_EQ(r[0].buttons & 0xFFFF, 0u);
}

}  // namespace
}  // namespace window
