/*
 * Checks the table's zones in order; bounds are inclusive, so edge cells count as hits.
 */
#include "menu/menu_buttons.h"

const MenuButton* HitMenuButton(int x, int y) {
  for (const MenuButton& button : kMenuButtons) {
    if (x >= button.firstColumn && x <= button.lastColumn && y >= button.firstRow &&
        y <= button.lastRow) {
      return &button;
    }
  }
  return nullptr;
}
