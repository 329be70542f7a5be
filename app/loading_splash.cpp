#include "app/loading_splash.h"

#include "stage/bitmap_catalogue.h"
#include "stage/console_stage.h"
#include "stage/pictures.h"

namespace {

constexpr int kLogo = 106;
constexpr int kEmptyBar = 107;
constexpr int kFullBar = 108;

// Logo and bar span pixel columns 231 to 486 of the 720-pixel-wide console.
constexpr int kSplashX = 231;
constexpr int kLogoY = 70;
constexpr int kBarY = 340;
constexpr int kBarHeight = 30;
constexpr int kSteps = 256;

}  // namespace

void LoadingSplash() {
  Blit(bitmapCatalogue[kEmptyBar], kSplashX, kBarY);
  // The bar grows by one pixel column a step, to 255 of its 256 columns; its last two columns are
  // the same frame in both pictures, so it looks full at the end.
  for (int step = 0; step < kSteps; ++step) {
    Blit(bitmapCatalogue[kLogo], kSplashX, kLogoY);
    BlitPart(bitmapCatalogue[kFullBar], kSplashX, kBarY, step, kBarHeight);
    Pause(10);
  }
  Pause(100);
  RepaintConsole();
}
