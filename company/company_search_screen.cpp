#include "company/company_search_screen.h"

#include <vector>

#include "company/industry_pictures.h"
#include "stage/bitmap_catalogue.h"
#include "stage/console_stage.h"
#include "stage/pictures.h"
#include "stage/sound_effects.h"

namespace {

void DrawPictures() {
  Blit(bitmapCatalogue[kCompanySearchBannerId], kCompanySearchBannerX, kCompanySearchBannerY);
  for (const IndustryPicture& p : kIndustryPictures)
    Blit(bitmapCatalogue[p.bitmapId], p.pixelX, p.pixelY);
}

void PrintLabels() {
  SetTextAttr(kAttrBrightGreen);
  for (const IndustryPicture& p : kIndustryPictures) {
    MoveToCell(p.labelX, p.labelY);
    PrintText("%s", ToCp949(p.label));
  }
}

// A record of any other kind than a mouse event lies outside every zone.
bool RecordInsideZone() {
  return inputRecord.kind == console::InputRecord::Kind::Mouse &&
         InsideIndustryZone(inputRecord.x, inputRecord.y);
}

// The pictures as the page offers them besides the pointer, each pointed at in its zone's middle.
void OfferPictureButtons() {
  std::vector<ScreenButton> buttons;
  for (const IndustryPicture& p : kIndustryPictures) {
    buttons.push_back({p.label, CellPos{static_cast<int16_t>((p.left + p.right) / 2),
                                        static_cast<int16_t>((p.top + p.bottom) / 2)}});
  }
  OfferButtons(buttons);
}

bool LeftButtonDown() {
  return inputRecord.kind == console::InputRecord::Kind::Mouse &&
         (inputRecord.buttons & console::InputRecord::kLeftButton) != 0;
}

}  // namespace

void CompanySearchScreen() {
  bool hovered = false;  // the last record lay inside some zone
  ResizeConsole(130, 50);
  ClearStage();
  EnableMouseInput();
  // On a screen too small for this console, the user can still leave as a click on a picture does.
  OfferWayBack(CellPos{static_cast<int16_t>(kIndustryPictures[0].left),
                       static_cast<int16_t>(kIndustryPictures[0].top)});
  OfferPictureButtons();
  for (;;) {
    // A repaint of the console removes pictures, so they are drawn again before every wait.
    DrawPictures();
    ReadInputRecord();
    PrintLabels();
    if (!RecordInsideZone()) {
      hovered = false;
      continue;
    }
    if (LeftButtonDown()) return;
    if (!hovered) {
      PlaySfx(kSoundHover);
      hovered = true;
    }
  }
}
