// The company search screen run through the real program.
#include <gtest/gtest.h>

#include <string>

#include "company/company_search_screen.h"
#include "company/industry_pictures.h"
#include "stage/bitmap_catalogue.h"
#include "tests/support/headless_run.h"

namespace {

using testing_support::HeadlessFolder;
using testing_support::HeadlessResult;
using testing_support::PixelAt;

// The main menu's company search button, pressed only: a whole click would leave its release
// queued for the screen, and the release is a record that shows the labels.
constexpr const char* kOpenCompanySearch = "press 78 5\n";

// Runs the program in `folder`, which keeps the snaps until it goes.
HeadlessResult RunScript(const HeadlessFolder& folder, const std::string& script) {
  HeadlessResult result = folder.Run(std::string(kOpenCompanySearch) + script);
  EXPECT_EQ(result.status, 0) << result.errors;
  return result;
}

int HoverPlaysBetween(const HeadlessResult& result, const std::string& from,
                      const std::string& to) {
  return result.CountBetweenSnaps("play keymove.wav", from, to);
}

// Whether the snap shows the company search screen's 130 x 50 console.
bool Enlarged(const HeadlessResult& run, const std::string& snap) {
  const console::Bitmap png = run.SnapPng(snap);
  return png.width == 1040 && png.height == 800;
}

bool ShowsMenuSize(const HeadlessResult& run, const std::string& snap) {
  const console::Bitmap png = run.SnapPng(snap);
  return png.width == 720 && png.height == 480 && run.SnapRows(snap).size() == 30u;
}

TEST(CompanySearchScreen, OnlyALeftClickInsideAZoneLeaves) {
  // Just outside the zones, on a label, on the banner; the right button; a key.
  HeadlessFolder staysFolder;
  const HeadlessResult stays = RunScript(
      staysFolder,
      "click 18 6\nclick 56 10\nclick 74 10\nclick 110 45\nclick 19 5\nclick 30 25\nclick 90 47\nclick 10 2\n"
      "rpress 30 10\nrpress 80 40\nkey x\nkey Enter\nsnap stayed\nclick 19 6\nsnap left\n");
  EXPECT_TRUE(Enlarged(stays, "stayed"));
  EXPECT_TRUE(ShowsMenuSize(stays, "left"));

  for (const char* click : {"click 109 45", "click 55 24", "click 75 28", "press 40 40"}) {
    SCOPED_TRACE(click);
    HeadlessFolder folder;
    const HeadlessResult run = RunScript(folder, std::string(click) + "\nsnap left\n");
    EXPECT_TRUE(ShowsMenuSize(run, "left"));
  }
}

TEST(CompanySearchScreen, HoverSoundPlaysOncePerEntry) {
  HeadlessFolder folder;
  const HeadlessResult run = RunScript(
      folder,
      "snap open\n"
      "move 30 10\nmove 31 11\nmove 55 24\n"  // into picture 1 and around inside it: one sound
      "move 80 10\n"                          // straight into picture 2: none
      "move 60 10\nmove 80 10\n"              // out and in again: one
      "key x\nmove 80 11\n"                   // a key is outside every zone: one
      "focus\nrpress 90 40\n"                 // a focus record, then the right button inside: one
      "snap hovered\n");
  EXPECT_EQ(HoverPlaysBetween(run, "open", "hovered"), 4);
  EXPECT_TRUE(Enlarged(run, "hovered"));

  // A click whose press is the first record inside a zone leaves without a sound.
  HeadlessFolder clickFolder;
  const HeadlessResult click =
      RunScript(clickFolder, "snap open\nmove 60 10\nclick 30 10\nsnap left\n");
  EXPECT_EQ(HoverPlaysBetween(click, "open", "left"), 0);
  EXPECT_TRUE(ShowsMenuSize(click, "left"));
}

TEST(CompanySearchScreen, PicturesFromTheStartLabelsFromTheFirstRecord) {
  HeadlessFolder folder;
  const HeadlessResult run = RunScript(folder, "snap open\nmove 0 0\nsnap labelled\n");
  const auto open = run.SnapRows("open");
  ASSERT_EQ(open.size(), 50u);
  EXPECT_EQ(open[25], "");
  EXPECT_EQ(open[47], "");

  const auto labelled = run.SnapRows("labelled");
  ASSERT_EQ(labelled.size(), 50u);
  EXPECT_EQ(labelled[25], std::string(26, ' ') + "전문·과학기술서비스업" + std::string(36, ' ') +
                              "개인·가사서비스업");
  EXPECT_EQ(labelled[47],
            std::string(32, ' ') + "정보통신업" + std::string(45, ' ') + "교육서비스업");

  // The labels are bright green.
  const console::Bitmap png = run.SnapPng("labelled");
  const raster::Rgb green{0, 255, 0};
  for (const IndustryPicture& p : kIndustryPictures) {
    int greenPixels = 0;
    for (int y = p.labelY * 16; y < p.labelY * 16 + 16; ++y)
      for (int x = p.labelX * 8; x < p.labelX * 8 + 16; ++x)
        greenPixels += PixelAt(png, x, y) == green;
    EXPECT_GT(greenPixels, 0) << "label of picture " << p.bitmapId;
  }

  // The banner and the four pictures stand whole at their places, before any record and after.
  if (!bitmapCatalogue.Has(126)) LoadBitmapCatalogue();
  struct Placed {
    int id, x, y;
  };
  const Placed placed[] = {
      {126, 25, 25}, {134, 157, 100}, {135, 599, 100}, {136, 157, 450}, {137, 599, 450}};
  for (const char* snap : {"open", "labelled"}) {
    const console::Bitmap shot = run.SnapPng(snap);
    for (const Placed& p : placed) {
      const console::Bitmap& picture = bitmapCatalogue[p.id];
      ASSERT_FALSE(picture.Empty()) << p.id;
      int wrong = 0;
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          const uint8_t* want = picture.Pixel(x, y);
          wrong += !(PixelAt(shot, p.x + x, p.y + y) == raster::Rgb{want[0], want[1], want[2]});
        }
      }
      EXPECT_EQ(wrong, 0) << "picture " << p.id << " in " << snap;
    }
  }
}

}  // namespace
