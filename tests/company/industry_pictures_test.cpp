/*
 * Checks the zone hit test cell by cell, then compares the picture table's zones with the
 * pictures' pixel positions and the label cells.
 */
#include "company/industry_pictures.h"

#include <gtest/gtest.h>

namespace {

struct ZoneCase {
  int x, y;
  bool inside;
};

TEST(IndustryPictures, ZoneBoundsAreInclusive) {
  const ZoneCase cases[] = {
      {19, 6, true},   {55, 24, true},  {75, 6, true},   {109, 45, true},  {19, 45, true},
      {18, 6, false},  {56, 10, false}, {74, 10, false}, {110, 45, false}, {19, 5, false},
      {30, 25, false}, {30, 27, false}, {30, 28, true},  {80, 46, false},  {0, 0, false},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell (" << c.x << ", " << c.y << ")");
    EXPECT_EQ(InsideIndustryZone(c.x, c.y), c.inside);
  }
}

// Each zone covers the cells under its picture (8 x 16 pixel cells), and no label lies in a zone.
TEST(IndustryPictures, ZonesLieUnderTheirPicturesAndClearOfTheLabels) {
  for (const IndustryPicture& p : kIndustryPictures) {
    SCOPED_TRACE(p.bitmapId);
    // A zone may overhang its picture by at most one cell on each side. For the picture at pixel
    // 157, left 19 gives 152, not below 149, and right 55 ends at 448, within 450.
    EXPECT_GE(p.left * 8, p.pixelX - 8);
    EXPECT_LE((p.right + 1) * 8, p.pixelX + 285 + 8);
    EXPECT_GE(p.top * 16, p.pixelY - 16);
    EXPECT_LE((p.bottom + 1) * 16, p.pixelY + 285 + 16);
    EXPECT_FALSE(InsideIndustryZone(p.labelX, p.labelY));
  }
}

}  // namespace
