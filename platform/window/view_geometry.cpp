/*
 * Works out the scale a frame is shown at, where it lies in the window, and how window and frame
 * pixels map to each other. FitScale and its relatives pick a scale, View::At turns it into shown
 * sizes and offsets, and the View's mappings use those sizes rather than the scale. The functions
 * taking a Room apply this to a window's place on the desktop. No state is kept between calls.
 */
#include "platform/window/view_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/console/console_host.h"

namespace window {

double FitScale(int frameWidth, int frameHeight, int availableWidth, int availableHeight) {
  if (frameWidth <= 0 || frameHeight <= 0) return 1;
  // Integer division finds the whole steps: a 720 x 480 frame in 1920 x 1080 gives min(2, 2) = 2.
  // In 600 x 400 it gives 0, and the fraction 0.833 is used.
  const int whole = std::min(availableWidth / frameWidth, availableHeight / frameHeight);
  if (whole >= 1) return whole;
  const double fraction = std::min(static_cast<double>(availableWidth) / frameWidth,
                                   static_cast<double>(availableHeight) / frameHeight);
  // The floor wins over fitting: in 300 x 200 a 720 x 480 frame gets 0.5, not 0.417, and is larger
  // than its room.
  return std::max(kMinimumScale, fraction);
}

double PageFitScale(int frameWidth, int frameHeight, int availableWidth, int availableHeight,
                    double pixelRatio) {
  const double whole = FitScale(frameWidth, frameHeight, availableWidth, availableHeight);
  // At a pixel ratio of 3, a 720 x 480 frame in 1080 x 2000 has a whole step of 1, below 3, so it
  // takes the fraction 1.5.
  if (frameWidth <= 0 || frameHeight <= 0 || whole >= pixelRatio - 1e-9) return whole;
  return std::max(kMinimumScale, std::min(static_cast<double>(availableWidth) / frameWidth,
                                          static_cast<double>(availableHeight) / frameHeight));
}

double FollowingScale(double scale, double fromDesktop, double toDesktop) {
  if (fromDesktop <= 0 || toDesktop <= 0) return scale;
  const double followed = scale * toDesktop / fromDesktop;
  // A whole step stays whole: 2 becomes 3 when the desktop goes from 1 to 1.5, while a fractional
  // 1.5 becomes 2.25.
  if (std::abs(scale - std::round(scale)) > 1e-9) return std::max(kMinimumScale, followed);
  return std::max(1.0, std::round(followed));
}

View View::At(int frameWidth, int frameHeight, double scale, int width, int height) {
  View v;
  v.frameWidth = frameWidth;
  v.frameHeight = frameHeight;
  const double whole = std::round(scale);
  // The tolerance lets a scale that is whole but for rounding error count as an integer, which
  // PaintImage and ReadBack need.
  if (whole >= 1 && std::abs(scale - whole) < 1e-9) {
    v.scale = static_cast<int>(whole);
    v.shownWidth = frameWidth * v.scale;
    v.shownHeight = frameHeight * v.scale;
  } else {
    v.scale = 0;
    v.shownWidth = std::max(1, static_cast<int>(std::lround(frameWidth * scale)));
    v.shownHeight = std::max(1, static_cast<int>(std::lround(frameHeight * scale)));
  }
  // Clamped at 0, so a frame larger than the window starts at its top left corner and is cut off
  // at the far side.
  v.offsetX = std::max(0, (width - v.shownWidth) / 2);
  v.offsetY = std::max(0, (height - v.shownHeight) / 2);
  return v;
}

View View::Fit(int frameWidth, int frameHeight, int width, int height) {
  return At(frameWidth, frameHeight, FitScale(frameWidth, frameHeight, width, height), width,
            height);
}

View View::Fill(int frameWidth, int frameHeight, int width, int height) {
  if (frameWidth <= 0 || frameHeight <= 0) return At(frameWidth, frameHeight, 1, width, height);
  // A side that holds the frame a whole number of times gives that integer exactly.
  return At(
      frameWidth, frameHeight,
      std::min(static_cast<double>(width) / frameWidth, static_cast<double>(height) / frameHeight),
      width, height);
}

View View::InWindow(int frameWidth, int frameHeight, double scale, bool filled, int width,
                    int height) {
  return filled ? Fill(frameWidth, frameHeight, width, height)
                : At(frameWidth, frameHeight, scale, width, height);
}

std::optional<CellPoint> View::CellAt(int x, int y) const {
  const int64_t px = x - offsetX;
  const int64_t py = y - offsetY;
  // Also keeps the divisions below from a zero shown size, since no pixel passes the test then.
  if (px < 0 || py < 0 || px >= shownWidth || py >= shownHeight) return std::nullopt;
  // The frame pixel under the window pixel's centre (exact in integers).
  const int64_t fx = (2 * px + 1) * frameWidth / (2 * int64_t{shownWidth});
  // With 720 columns shown as 1080, window column 11 gives 23 * 720 / 2160 = 7, the first cell,
  // and column 12 gives 8, the second.
  const int64_t fy = (2 * py + 1) * frameHeight / (2 * int64_t{shownHeight});
  return CellPoint{static_cast<int>(fx / console::kCellWidth),
                   static_cast<int>(fy / console::kCellHeight)};
}

int View::WindowX(int frameX) const {
  return offsetX + static_cast<int>(int64_t{frameX} * shownWidth / std::max(1, frameWidth));
}
int View::WindowY(int frameY) const {
  return offsetY + static_cast<int>(int64_t{frameY} * shownHeight / std::max(1, frameHeight));
}
// Rounds up where WindowX rounds down, so partly covered columns are included. At 1.5, frame
// column 1 spans window columns 1 to 2, and column 0 ends at 2, sharing window column 1 with it.
int View::WindowXEnd(int frameXEnd) const {
  const int64_t w = std::max(1, frameWidth);
  return offsetX + static_cast<int>((int64_t{frameXEnd} * shownWidth + w - 1) / w);
}
int View::WindowYEnd(int frameYEnd) const {
  const int64_t h = std::max(1, frameHeight);
  return offsetY + static_cast<int>((int64_t{frameYEnd} * shownHeight + h - 1) / h);
}

int DecorationHeight(int titleBar, double desktopScale) {
  return static_cast<int>(std::lround(titleBar * desktopScale));
}

std::optional<double> RoomFitScale(int frameWidth, int frameHeight, const Room& room) {
  if (!room.usable) return std::nullopt;
  const int w = room.usable->width, h = room.usable->height - room.decoration;
  return room.page ? PageFitScale(frameWidth, frameHeight, w, h, room.desktopScale)
                   : FitScale(frameWidth, frameHeight, w, h);
}

double ResizedScale(double preferred, int frameWidth, int frameHeight, const Room& room) {
  const std::optional<double> fit = RoomFitScale(frameWidth, frameHeight, room);
  // With no known area there is nothing to limit the preferred scale.
  if (!fit) return preferred;
  return room.page ? *fit : std::min(preferred, *fit);
}

Area MinimumWindowSize(int frameWidth, int frameHeight, double scale) {
  const View wanted = View::At(frameWidth, frameHeight, scale, 0, 0);
  return {0, 0, std::min(wanted.shownWidth, static_cast<int>(frameWidth * kMinimumScale)),
          std::min(wanted.shownHeight, static_cast<int>(frameHeight * kMinimumScale))};
}

Area Recentred(Area window, int width, int height, const Room& room) {
  int x = window.x + (window.width - width) / 2;
  int y = window.y + (window.height - height) / 2;
  if (const std::optional<Area>& usable = room.usable) {
    // The lower bound is applied last, so a window too wide for the area lines up with its left
    // edge. Growing from 720 to 1440 at x 1000 gives 640, then 480 in an area 1920 wide from 0.
    x = std::max(usable->x, std::min(x, usable->x + usable->width - width));
    y = std::max(usable->y + room.decoration / 2, std::min(y, usable->y + usable->height - height));
  }
  return {x, y, width, height};
}

}  // namespace window
