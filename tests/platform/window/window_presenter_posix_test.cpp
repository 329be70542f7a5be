// The window presenter under SDL's dummy video driver: the window's own surface is read back
// in full and compared with what the console holds, and SDL events are fed in as the desktop
// would send them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"
#include "platform/raster/palette.h"
#include "platform/raster/render.h"
#include "platform/window/window_presenter.h"

namespace {

using console::ConsoleHost;
using console::InputRecord;

// Pushes SDL events as the desktop would deliver them.
void PushText(Uint32 type, const char* utf8) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_TEXTINPUT) {
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  } else {
    std::strncpy(e.edit.text, utf8, sizeof(e.edit.text) - 1);
  }
  SDL_PushEvent(&e);
}
void PushKey(SDL_Keycode sym, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
}
void PushButton(int x, int y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}
void PushMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}
void PushWindowEvent(SDL_Window* window, Uint8 event, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window);
  e.window.event = event;
  e.window.data1 = data1;
  e.window.data2 = data2;
  SDL_PushEvent(&e);
}

// A picture with a different colour at every pixel, so any misplaced pixel shows.
console::Bitmap Gradient(int w, int h) {
  console::Bitmap b;
  b.width = w;
  b.height = h;
  b.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &b.rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = static_cast<uint8_t>(200 + x % 50);
    }
  }
  return b;
}

class WindowPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    presenter_ = window::CreateWindowPresenter(&error);
    ASSERT_TRUE(presenter_) << error;
    host_.AttachPresenter(presenter_.get());
    host_.SetCursorVisible(false);
    // The presenter's window is the only one; its id grows from test to test.
    for (Uint32 id = 1; id < 1000 && !window_; ++id) window_ = SDL_GetWindowFromID(id);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    host_.AttachPresenter(nullptr);
    presenter_.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  // Lets the presenter take the events pushed so far and show the result.
  void Settle() { presenter_->Pause(host_, 3); }

  // Every window pixel: black in the letterbox, else the console's own pixel (as the headless
  // snapshot draws it) as a scale x scale block. `skip` leaves out one console pixel row.
  void ExpectWindowShowsConsole(int scale, int offsetX, int offsetY, int skipRow = -1) {
    const console::Bitmap frame = raster::RenderFrame(host_);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    ASSERT_NE(surface, nullptr);
    int mismatches = 0;
    std::ostringstream first;
    for (int y = 0; y < surface->h; ++y) {
      for (int x = 0; x < surface->w; ++x) {
        const int fx = (x - offsetX) >= 0 ? (x - offsetX) / scale : -1;
        const int fy = (y - offsetY) >= 0 ? (y - offsetY) / scale : -1;
        if (fy == skipRow && fy >= 0) continue;
        uint8_t want[3] = {0, 0, 0};
        if (fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height)
          std::memcpy(want, frame.Pixel(fx, fy), 3);
        Uint32 value = 0;
        std::memcpy(&value,
                    static_cast<uint8_t*>(surface->pixels) + y * surface->pitch +
                        x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        uint8_t got[3];
        SDL_GetRGB(value, surface->format, &got[0], &got[1], &got[2]);
        if (std::memcmp(want, got, 3) != 0 && mismatches++ == 0) {
          first << "window pixel (" << x << ", " << y << "): got " << int(got[0]) << ","
                << int(got[1]) << "," << int(got[2]) << " want " << int(want[0]) << ","
                << int(want[1]) << "," << int(want[2]);
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << first.str();
  }

  raster::Rgb WindowPixel(int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    Uint32 value = 0;
    std::memcpy(&value,
                static_cast<uint8_t*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    raster::Rgb c{};
    SDL_GetRGB(value, surface->format, &c.r, &c.g, &c.b);
    return c;
  }

  void Print(int x, int y, uint8_t attr, const char* utf8) {
    host_.SetCursorPosition(x, y);
    host_.SetAttribute(attr);
    host_.Write(cp949::FromUtf8(utf8));
  }

  ConsoleHost host_{90, 30};
  std::unique_ptr<console::Presenter> presenter_;
  SDL_Window* window_ = nullptr;
};

TEST_F(WindowPresenterTest, ShowsTheConsolePixelsExactlyAndFollowsEveryChange) {
  const console::Bitmap picture = Gradient(128, 100);
  Print(20, 1, 7, "┏━━━┓");
  Print(29, 5, 10, "Tarvelin v1.0");
  Print(28, 9, 11, "각 버튼 위에 마우스를 올려 보세요");
  host_.DrawPicture(picture, 25, 25, 128, 100);
  host_.SetTitle("Tarvelin v1.0 한글");
  host_.Present();
  ExpectWindowShowsConsole(1, 0, 0);
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "Tarvelin v1.0 한글");

  // Only the damaged cells are drawn again: text over a picture, a picture over text, a part.
  Print(4, 3, 12, "스펙");
  host_.DrawPicture(picture, 231, 130, 40, 30);
  Print(30, 3, 15, "2024년 1월 2일");
  host_.Present();
  ExpectWindowShowsConsole(1, 0, 0);
  host_.Repaint();
  host_.Present();
  ExpectWindowShowsConsole(1, 0, 0);

  // "mode con": the window takes the console's new size around the same centre. (The dummy
  // display is 1024 x 768: 130 x 50 fits only at 0.9, below.)
  auto centre = [&] {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return std::make_pair(x + w / 2, y + h / 2);
  };
  const auto before = centre();
  host_.Resize(100, 40);
  host_.DrawPicture(picture, 600, 500, 128, 100);
  host_.Present();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 640);
  EXPECT_EQ(centre(), before);
  ExpectWindowShowsConsole(1, 0, 0);
  host_.Resize(90, 30);
  host_.Present();
  SDL_GetWindowSize(window_, &w, &h);
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(centre(), before);
  ExpectWindowShowsConsole(1, 0, 0);
}

// Company search's 1040 x 800 on a display 768 pixels high: the whole console at 0.9, each window
// pixel the average of the console pixels it covers, and clicks on the right cells.
TEST_F(WindowPresenterTest, AConsoleTooLargeForTheDisplayShowsWholeBelowScaleOne) {
  host_.Resize(130, 50);
  console::Bitmap red;
  red.width = 80;
  red.height = 80;
  red.rgb.assign(80 * 80 * 3, 0);
  for (size_t i = 0; i < red.rgb.size(); i += 3) red.rgb[i] = 200;
  host_.DrawPicture(red, 84, 80, 80, 80);
  Print(128, 49, 15, "X");
  host_.Present();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  ASSERT_EQ(w, 936);
  ASSERT_EQ(h, 720);
  // Frame x 84-163 is window x 75.6-147.6: pixel 75 is 0.4 red, 76 to 146 red, 147 0.6 red.
  EXPECT_EQ(WindowPixel(74, 100), (raster::Rgb{0, 0, 0}));
  EXPECT_EQ(WindowPixel(75, 100), (raster::Rgb{80, 0, 0}));
  EXPECT_EQ(WindowPixel(76, 72), (raster::Rgb{200, 0, 0}));
  EXPECT_EQ(WindowPixel(146, 143), (raster::Rgb{200, 0, 0}));
  EXPECT_EQ(WindowPixel(147, 100), (raster::Rgb{120, 0, 0}));
  EXPECT_EQ(WindowPixel(148, 100), (raster::Rgb{0, 0, 0}));
  EXPECT_EQ(WindowPixel(100, 144), (raster::Rgb{0, 0, 0}));
  // The "X" in the last row's last cells but one shows in the window's bottom row of cells.
  int lit = 0;
  for (int y = 706; y < 720; ++y) {
    for (int x = 922; x < 929; ++x) lit += WindowPixel(x, y).r > 0;
  }
  EXPECT_GT(lit, 3);

  // Drawing a part again gives the very pixels a whole redraw gives.
  Print(12, 6, 11, "정보통신업");
  host_.Present();
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  const std::vector<uint8_t> partial(
      static_cast<uint8_t*>(surface->pixels),
      static_cast<uint8_t*>(surface->pixels) + surface->h * surface->pitch);
  PushWindowEvent(window_, SDL_WINDOWEVENT_EXPOSED);
  Settle();
  surface = SDL_GetWindowSurface(window_);
  EXPECT_TRUE(std::memcmp(partial.data(), surface->pixels, partial.size()) == 0);

  // Cell 19 begins at window x 136.8 and row 6 at y 86.4.
  PushButton(137, 87, true);
  PushButton(136, 85, false);
  PushButton(935, 719, true);
  Settle();
  ASSERT_EQ(host_.QueuedRecords(), 3u);
  InputRecord r = host_.ReadRecord();
  EXPECT_EQ(std::make_pair(r.x, r.y), std::make_pair(int16_t{19}, int16_t{6}));
  r = host_.ReadRecord();
  EXPECT_EQ(std::make_pair(r.x, r.y), std::make_pair(int16_t{18}, int16_t{5}));
  r = host_.ReadRecord();
  EXPECT_EQ(std::make_pair(r.x, r.y), std::make_pair(int16_t{129}, int16_t{49}));
}

TEST_F(WindowPresenterTest, AFullscreenWindowIsFilledByTheConsoleAtTheLargestScale) {
  Print(0, 0, 15, "A");
  host_.Present();
  ASSERT_EQ(SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP), 0) << SDL_GetError();
  Settle();
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  ASSERT_EQ(surface->w, 1024);
  ASSERT_EQ(surface->h, 768);
  // 1024 / 720 = 1.42: 1024 x 683 at y 42.
  EXPECT_EQ(WindowPixel(512, 41), (raster::Rgb{0, 0, 0}));
  PushButton(1023, 42 + 682, true);
  PushButton(0, 42, false);
  Settle();
  ASSERT_EQ(host_.QueuedRecords(), 2u);
  InputRecord r = host_.ReadRecord();
  EXPECT_EQ(std::make_pair(r.x, r.y), std::make_pair(int16_t{89}, int16_t{29}));
  r = host_.ReadRecord();
  EXPECT_EQ(std::make_pair(r.x, r.y), std::make_pair(int16_t{0}, int16_t{0}));
}

TEST_F(WindowPresenterTest, AResizedWindowScalesByWholeStepsLetterboxedAndTheMouseFindsItsCell) {
  Print(28, 9, 11, "각 버튼 위에 마우스를 올려 보세요");
  host_.DrawPicture(Gradient(100, 100), 310, 345, 100, 100);
  host_.Present();

  SDL_SetWindowSize(window_, 1500, 1000);
  PushWindowEvent(window_, SDL_WINDOWEVENT_RESIZED, 1500, 1000);
  Settle();
  ExpectWindowShowsConsole(2, 30, 20);

  // Cell (44, 24) at scale 2 spans window x 30 + 704 .. 30 + 719, y 20 + 768 .. 20 + 799.
  PushButton(30 + 44 * 16 + 15, 20 + 24 * 32, true);
  PushButton(10, 500, false);        // in the letterbox: no record, but the button is up
  PushMotion(30 + 16 + 3, 20 + 32);  // cell (1, 1)
  Settle();
  ASSERT_EQ(host_.QueuedRecords(), 2u);
  InputRecord r = host_.ReadRecord();
  EXPECT_EQ(r.kind, InputRecord::Kind::Mouse);
  EXPECT_EQ(r.x, 44);
  EXPECT_EQ(r.y, 24);
  EXPECT_EQ(r.buttons, InputRecord::kLeftButton);
  r = host_.ReadRecord();
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.y, 1);
  EXPECT_EQ(r.buttons, 0u);
  EXPECT_EQ(r.flags, InputRecord::kMoved);

  // Changes keep being drawn at the new scale.
  Print(0, 29, 15, "끝");
  host_.Present();
  ExpectWindowShowsConsole(2, 30, 20);
}

TEST_F(WindowPresenterTest, TheCursorIsAThinLineInItsCellsColourAndLeavesNoTrace) {
  Print(5, 2, 12, "A");
  host_.SetCursorPosition(5, 2);
  host_.SetCursorVisible(true);
  host_.Present();
  // The bottom pixel row of cell (5, 2) is the cursor, in the cell's red; the rest as ever.
  for (int x = 40; x < 48; ++x) EXPECT_EQ(WindowPixel(x, 47), raster::Foreground(12)) << x;
  EXPECT_EQ(WindowPixel(39, 47), (raster::Rgb{0, 0, 0}));
  EXPECT_EQ(WindowPixel(48, 47), (raster::Rgb{0, 0, 0}));
  ExpectWindowShowsConsole(1, 0, 0, 47);

  host_.SetCursorPosition(7, 3);
  host_.Present();
  ExpectWindowShowsConsole(1, 0, 0, 63);
  host_.SetCursorVisible(false);
  host_.Present();
  ExpectWindowShowsConsole(1, 0, 0);
}

TEST_F(WindowPresenterTest, TheSyllableBeingComposedShowsAtTheCursorUntilItIsTyped) {
  host_.Present();
  host_.SetCursorPosition(10, 3);
  host_.SetAttribute(15);
  PushText(SDL_TEXTEDITING, "한");
  Settle();
  // The same glyph the console shows for the typed character, underlined.
  ConsoleHost typed(90, 30);
  typed.SetCursorPosition(10, 3);
  typed.SetAttribute(15);
  typed.Write(cp949::FromUtf8("한"));
  const console::Bitmap want = raster::RenderFrame(typed);
  for (int y = 48; y < 63; ++y) {
    for (int x = 80; x < 96; ++x) {
      const uint8_t* p = want.Pixel(x, y);
      EXPECT_EQ(WindowPixel(x, y), (raster::Rgb{p[0], p[1], p[2]})) << x << "," << y;
    }
  }
  for (int x = 80; x < 96; ++x) EXPECT_EQ(WindowPixel(x, 63), raster::Foreground(15)) << x;
  EXPECT_EQ(host_.QueuedRecords(), 0u);

  PushText(SDL_TEXTINPUT, "한");
  Settle();
  EXPECT_EQ(host_.QueuedRecords(), 2u);
  ExpectWindowShowsConsole(1, 0, 0);  // the composition is gone; the host echoes nothing here
}

TEST_F(WindowPresenterTest, TypedTextArrivesAsCodePage949AndWhatItCannotHoldAsQuestionMarks) {
  host_.Present();
  PushText(SDL_TEXTINPUT, "한글 ok€ก😀");
  PushKey(SDLK_RETURN, true);
  PushKey(SDLK_RETURN, false);
  EXPECT_EQ(host_.ReadLine(), "\xC7\xD1\xB1\xDB ok\xA2\xE6??");
}

TEST_F(WindowPresenterTest, ClosingTheWindowEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  host_.Present();
  EXPECT_EXIT(
      {
        PushWindowEvent(window_, SDL_WINDOWEVENT_CLOSE);
        host_.ReadRecord();
      },
      ::testing::ExitedWithCode(window::kClosedStatus), "");
  EXPECT_EXIT(
      {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        presenter_->Pause(host_, 60000);
      },
      ::testing::ExitedWithCode(window::kClosedStatus), "");
}

TEST(WindowPresenterCreation, WithoutADisplayThereIsNoWindowAndTheReasonIsGiven) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  EXPECT_EQ(window::CreateWindowPresenter(&error), nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
