#pragma once
// The layout of the company search screen: four industry pictures, each with the zone of cells
// the mouse tests against it and its name printed under it. Drawing and hit-testing read this
// one table.

struct IndustryPicture {
  int bitmapId;
  int pixelX, pixelY;            // where the picture is drawn
  int left, right, top, bottom;  // zone: cell columns and rows, bounds inclusive
  int labelX, labelY;            // cell of the name
  const char* label;             // UTF-8
};

inline constexpr IndustryPicture kIndustryPictures[4] = {
    {134, 157, 100, 19, 55, 6, 24, 26, 25, "전문·과학기술서비스업"},
    {135, 599, 100, 75, 109, 6, 24, 84, 25, "개인·가사서비스업"},
    {136, 157, 450, 19, 55, 28, 45, 32, 47, "정보통신업"},
    {137, 599, 450, 75, 109, 28, 45, 87, 47, "교육서비스업"},
};

// The wide banner over the pictures.
inline constexpr int kCompanySearchBannerId = 126;
inline constexpr int kCompanySearchBannerX = 25;
inline constexpr int kCompanySearchBannerY = 25;

// Whether cell (x, y) lies inside one of the four zones. The zones do not overlap.
constexpr bool InsideIndustryZone(int x, int y) {
  for (const IndustryPicture& p : kIndustryPictures) {
    if (x >= p.left && x <= p.right && y >= p.top && y <= p.bottom) return true;
  }
  return false;
}
