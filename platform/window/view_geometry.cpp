#include "platform/window/view_geometry.h"

#include <algorithm>

#include "platform/console/console_host.h"

namespace window {

int FitScale(int frameWidth, int frameHeight, int availableWidth, int availableHeight) {
  if (frameWidth <= 0 || frameHeight <= 0) return 1;
  return std::max(1, std::min(availableWidth / frameWidth, availableHeight / frameHeight));
}

View View::At(int frameWidth, int frameHeight, int scale, int width, int height) {
  View v;
  v.scale = std::max(1, scale);
  v.frameWidth = frameWidth;
  v.frameHeight = frameHeight;
  v.offsetX = std::max(0, (width - frameWidth * v.scale) / 2);
  v.offsetY = std::max(0, (height - frameHeight * v.scale) / 2);
  return v;
}

View View::Fit(int frameWidth, int frameHeight, int width, int height) {
  return At(frameWidth, frameHeight, FitScale(frameWidth, frameHeight, width, height), width, height);
}

std::optional<CellPoint> View::CellAt(int x, int y) const {
  const int px = x - offsetX;
  const int py = y - offsetY;
  if (px < 0 || py < 0) return std::nullopt;
  const int fx = px / scale;
  const int fy = py / scale;
  if (fx >= frameWidth || fy >= frameHeight) return std::nullopt;
  return CellPoint{fx / console::kCellWidth, fy / console::kCellHeight};
}

}  // namespace window
