#pragma once
#include <optional>

// Where the console's pixels sit in the window: the size they are shown at and a letterbox
// offset. The scale is an integer (every console pixel a block of window pixels) wherever one
// fits, and a fraction otherwise (smoothed: each window pixel the average of what it covers).
// And the window's own size and place on the desktop, chosen from the console's size and the room
// the desktop gives.
namespace window {

struct CellPoint {
  int x;
  int y;
};

// The smallest scale a window may be shrunk to: below it the console's text is no longer legible.
constexpr double kMinimumScale = 0.5;

struct View {
  int frameWidth = 0;  // the console's pixels at scale 1
  int frameHeight = 0;
  int shownWidth = 0;  // the same pixels as shown in the window
  int shownHeight = 0;
  int offsetX = 0;  // window pixels left of the frame (letterbox), 0 when the frame is wider
  int offsetY = 0;
  int scale = 1;  // the integer scale, or 0 when the frame is shown at a fractional one

  // The scale `FitScale` chooses for `width` x `height`, centred there.
  static View Fit(int frameWidth, int frameHeight, int width, int height);
  // The largest scale, integer or not, at which the frame fits, centred: a maximized window.
  static View Fill(int frameWidth, int frameHeight, int width, int height);
  // The frame at a given scale, centred in `width` x `height`.
  static View At(int frameWidth, int frameHeight, double scale, int width, int height);
  // The frame in a window of `width` x `height`: filling it (`filled`: maximized or full screen),
  // else at `scale`.
  static View InWindow(int frameWidth, int frameHeight, double scale, bool filled, int width,
                       int height);

  // The console cell under window pixel (x, y): the cell that the pixel's centre shows, so a
  // pixel that blends two cells at a fractional scale belongs to the one covering more of it.
  // None in the letterbox or past the frame.
  std::optional<CellPoint> CellAt(int x, int y) const;

  // The window columns [first, last) that show frame columns [x0, x1); the same for rows.
  int WindowX(int frameX) const;  // the first window column showing any of frame column x
  int WindowY(int frameY) const;
  int WindowXEnd(int frameXEnd) const;  // one past the last window column showing column x - 1
  int WindowYEnd(int frameYEnd) const;
};

// The scale for a frame in `available`: the largest integer (at least 1) that fits; when not
// even scale 1 fits, the largest fraction that does, but not below kMinimumScale.
double FitScale(int frameWidth, int frameHeight, int availableWidth, int availableHeight);

// The scale for a frame on a page, in `available` device pixels at `pixelRatio` of them to a CSS
// pixel: the largest whole step of device pixels that fits, where it shows the frame at least at
// its own size in CSS pixels (crisp, and as large as a window would be); otherwise the largest
// fraction that fits, smoothed, so that a phone held upright shows the console across its width
// rather than at a third of its size.
double PageFitScale(int frameWidth, int frameHeight, int availableWidth, int availableHeight,
                    double pixelRatio);

// The scale that keeps a window at `scale` the same size beside other programs when the desktop's
// own scale goes from `fromDesktop` to `toDesktop` (a monitor of another DPI): in whole steps, at
// least 1, where `scale` was a whole step; else the fraction itself.
double FollowingScale(double scale, double fromDesktop, double toDesktop);

// A rectangle in the pixels windows are sized in.
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The room the desktop gives a window, as the window presenter learns it from the platform.
struct Room {
  std::optional<Area> usable;  // the part of the display a window may take, when it is known
  int decoration = 0;          // the height kept free above a window for its title bar
  double desktopScale = 1;     // DesktopScale (desktop.h)
  bool page = false;           // the page's canvas: always the largest scale the room holds
};

// The height a title bar `titleBar` pixels tall at 96 DPI takes on a desktop drawn at
// `desktopScale`.
int DecorationHeight(int titleBar, double desktopScale);

// The largest scale at which the frame fits the usable area, its title bar's room kept: on the
// page, in the device's pixels (PageFitScale); none when the area is not known.
std::optional<double> RoomFitScale(int frameWidth, int frameHeight, const Room& room);

// The scale for a console that changed size: the user's `preferred` one, or a smaller one where
// that would not fit the usable area; on the page the largest scale the room holds.
double ResizedScale(double preferred, int frameWidth, int frameHeight, const Room& room);

// The smallest a window showing the frame at `scale` may be shrunk to: the frame at
// kMinimumScale, or the window's own size where that is smaller.
Area MinimumWindowSize(int frameWidth, int frameHeight, double scale);

// Where `window` goes when it takes `width` x `height`: its centre kept where it was, and where
// the usable area is known, the window within it, half its title bar's room below the area's top.
Area Recentred(Area window, int width, int height, const Room& room);

}  // namespace window
