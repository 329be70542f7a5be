/*
 * Runs the splash on a private host and checks what is visible at each pause. The fixture swaps
 * the logo and the two bars for solid pictures of different shades, so one pixel tells which
 * picture lies on top. The watcher samples those pixels whenever the splash pauses, and the tests
 * read its frames afterwards or look at the host's final state.
 */
#include "app/loading_splash.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/console/console_host.h"
#include "stage/bitmap_catalogue.h"
#include "stage/host_access.h"
#include "tests/platform/console/fake_presenter.h"

namespace {

console::Bitmap Solid(int width, int height, uint8_t shade) {
  console::Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  // All three colour bytes are equal, so comparing the first is enough to recognise a picture.
  bitmap.rgb.assign(static_cast<size_t>(width) * height * 3, shade);
  return bitmap;
}

constexpr uint8_t kLogoShade = 50;
constexpr uint8_t kEmptyBarShade = 100;
constexpr uint8_t kFullBarShade = 200;

// At every pause: how many pixel columns of the bar show the full bar, and whether the logo shows.
class SplashWatcher : public testing_support::FakePresenter {
 public:
  struct Frame {
    int ms;
    int fullColumns;
    bool logoShown;
    bool emptyBarEnd;  // the bar's last column still shows the empty bar
  };
  std::vector<Frame> frames;

  void Pause(console::ConsoleHost& host, int ms) override {
    int full = 0;
    // The bar covers x 231 to 486; one pixel row through it, y 355, is enough because the shades
    // are solid.
    for (int x = 231; x < 231 + 256; ++x) full += Shows(host, x, 355, kFullBarShade);
    frames.push_back({ms, full, Shows(host, 231 + 128, 70 + 128, kLogoShade),
                      Shows(host, 486, 355, kEmptyBarShade)});
  }
  static bool Shows(const console::ConsoleHost& host, int x, int y, uint8_t shade) {
    // A pixel no picture covers counts as not showing, whatever the shade.
    return host.Covered(x, y) && host.PicturePixel(x, y)[0] == shade;
  }
};

class LoadingSplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bitmapCatalogue.DecodeAll();
    saved_ = bitmapCatalogue.pictures;
    // An entry in `pictures` is found before `loaded` is looked at, so the solid pictures are used
    // even if the catalogue was never loaded.
    bitmapCatalogue.pictures[106] = Solid(256, 256, kLogoShade);
    bitmapCatalogue.pictures[107] = Solid(256, 30, kEmptyBarShade);
    bitmapCatalogue.pictures[108] = Solid(256, 30, kFullBarShade);
    host_.AttachPresenter(&watcher_);
    InstallConsoleHost(&host_);
  }
  void TearDown() override {
    // The installed pointer must go before `host_` is destroyed with the fixture.
    InstallConsoleHost(nullptr);
    bitmapCatalogue.pictures = saved_;
  }

  std::map<int, console::Bitmap> saved_;
  SplashWatcher watcher_;
  console::ConsoleHost host_{90, 30};
};

TEST_F(LoadingSplashTest, BarGrowsOneColumnEveryTenMillisecondsUnderTheLogo) {
  LoadingSplash();

  // 256 steps and the closing pause.
  ASSERT_EQ(watcher_.frames.size(), 257u);
  for (int step = 0; step < 256; ++step) {
    const SplashWatcher::Frame& frame = watcher_.frames[step];
    EXPECT_EQ(frame.ms, 10) << step;
    // Each pause comes before that step's column shows: step 0 sees none and step 255 sees 255, so
    // column 486 stays empty.
    EXPECT_EQ(frame.fullColumns, step) << step;
    EXPECT_TRUE(frame.logoShown) << step;
    EXPECT_TRUE(frame.emptyBarEnd) << step;
  }
  EXPECT_EQ(watcher_.frames.back().ms, 100);
  EXPECT_EQ(watcher_.frames.back().fullColumns, 255);
}

TEST_F(LoadingSplashTest, EndsWithEveryPictureRemoved) {
  LoadingSplash();
  // Sampling every fifth pixel cannot miss a leftover picture, as the smallest is 256 by 30.
  for (int y = 0; y < host_.PixelHeight(); y += 5) {
    for (int x = 0; x < host_.PixelWidth(); x += 5)
      ASSERT_FALSE(host_.Covered(x, y)) << x << ", " << y;
  }
}

}  // namespace
