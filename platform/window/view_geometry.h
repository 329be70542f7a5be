#pragma once
#include <optional>

// Where the console's pixels sit in the window: an integer scale and a letterbox offset.
namespace window {

struct CellPoint {
  int x;
  int y;
};

struct View {
  int scale = 1;
  int offsetX = 0;  // window pixels left of the frame (letterbox), 0 when the frame is wider
  int offsetY = 0;
  int frameWidth = 0;   // the console's pixels at scale 1
  int frameHeight = 0;

  // The largest integer scale (at least 1) at which the frame fits in `width` x `height`,
  // centred there.
  static View Fit(int frameWidth, int frameHeight, int width, int height);
  // The same frame at a given scale, centred in `width` x `height`.
  static View At(int frameWidth, int frameHeight, int scale, int width, int height);

  // The console cell under window pixel (x, y); none in the letterbox or past the frame.
  std::optional<CellPoint> CellAt(int x, int y) const;
};

// The largest integer scale (at least 1) at which `frame` fits in `available`.
int FitScale(int frameWidth, int frameHeight, int availableWidth, int availableHeight);

}  // namespace window
