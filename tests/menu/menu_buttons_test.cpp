#include "menu/menu_buttons.h"

#include <gtest/gtest.h>

namespace {

struct HitCase {
  int x;
  int y;
  int choice;  // -1: outside every zone
};

// Each zone's corners and the cells just outside them.
constexpr HitCase kHitCases[] = {
    // spec input: columns 2-18, rows 1-9
    {2, 1, 1},
    {18, 9, 1},
    {1, 1, -1},
    {19, 5, -1},
    {2, 0, -1},
    {10, 10, -1},
    // spec modify: columns 2-18, rows 11-18
    {2, 11, 2},
    {18, 18, 2},
    {1, 15, -1},
    {19, 11, -1},
    {18, 19, -1},
    // English words: columns 2-18, rows 20-28
    {2, 20, 3},
    {18, 28, 3},
    {1, 24, -1},
    {19, 20, -1},
    {2, 29, -1},
    // TOEIC questions: columns 21-36, rows 20-28
    {21, 20, 4},
    {36, 28, 4},
    {20, 24, -1},
    {37, 24, -1},
    {21, 19, -1},
    {36, 29, -1},
    // company search: columns 71-86, rows 1-9
    {71, 1, 5},
    {86, 9, 5},
    {70, 5, -1},
    {87, 5, -1},
    {71, 0, -1},
    // spec comparison: columns 71-86, rows 11-18
    {71, 11, 6},
    {86, 18, 6},
    {71, 10, -1},
    {86, 19, -1},
    {89, 15, -1},
    // update: columns 71-86, rows 20-28
    {71, 20, 7},
    {86, 28, 7},
    {70, 24, -1},
    {87, 28, -1},
    {80, 29, -1},
    // settings: columns 53-68, rows 20-28
    {53, 20, 8},
    {68, 28, 8},
    {52, 24, -1},
    {69, 24, -1},
    {60, 19, -1},
    // exit: columns 39-50, rows 21-27
    {39, 21, kExitChoice},
    {50, 27, kExitChoice},
    {38, 24, -1},
    {51, 24, -1},
    {45, 20, -1},
    {45, 28, -1},
    // the description box and the far corners
    {20, 1, -1},
    {45, 10, -1},
    {69, 19, -1},
    {0, 0, -1},
    {89, 29, -1},
};

TEST(MenuButtons, HitTestFindsTheZoneHoldingTheCell) {
  for (const HitCase& c : kHitCases) {
    const MenuButton* button = HitMenuButton(c.x, c.y);
    int choice = button == nullptr ? -1 : button->choice;
    EXPECT_EQ(choice, c.choice) << "cell (" << c.x << ", " << c.y << ")";
  }
}

TEST(MenuButtons, EachCellOfTheConsoleHasAtMostOneZone) {
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 90; ++x) {
      int holders = 0;
      for (const MenuButton& b : kMenuButtons) {
        holders += x >= b.firstColumn && x <= b.lastColumn && y >= b.firstRow && y <= b.lastRow;
      }
      EXPECT_LE(holders, 1) << "cell (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
