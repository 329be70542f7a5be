#include "app/run_tarvelin.h"

#include <algorithm>

#include "app/data_files_notice.h"
#include "app/loading_splash.h"
#include "company/company_search_screen.h"
#include "compare/score_comparison_screen.h"
#include "menu/main_menu_screen.h"
#include "specbook/spec_input_screen.h"
#include "specbook/spec_modify_delete_screen.h"
#include "stage/bitmap_catalogue.h"
#include "stage/console_stage.h"
#include "stage/sound_effects.h"

namespace {

constexpr int kStartUpPauseMs = 50;

// Runs the screen that the menu's choice names; false for a choice that has none.
bool RunChosenScreen(int choice) {
  switch (choice) {
    case kChoiceSpecInput: SpecInputScreen(); return true;
    case kChoiceSpecModify: SpecModifyDeleteScreen(); return true;
    case kChoiceCompanySearch: CompanySearchScreen(); return true;
    case kChoiceSpecComparison: ScoreComparisonScreen(); return true;
    default: return false;
  }
}

}  // namespace

void RunTarvelin() {
  // The audio output opens and the sounds load while the console is set up and start-up pauses;
  // each result is still reported at its own step. Done at once (on the page, without threads),
  // the work counts as part of the pause.
  const int preparedMs = PrepareSounds();
  SetCursorVisible(false);
  ResizeConsole(90, 30);
  SetConsoleTitle("Tarvelin v1.0");
  Pause(std::max(0, kStartUpPauseMs - preparedMs));
  TellMissingDataFiles();
  InitSoundSystem();
  LoadSounds();
  LoadBitmapCatalogue();
  LoadingSplash();
  PlaySfx(kSoundBackgroundMusic);

  for (;;) {
    // After a screen the console is cleared and what was typed there is dropped; a choice without
    // a screen shows the menu again at once, leaving both as they are.
    if (RunChosenScreen(MainMenuScreen())) {
      ClearConsole();
      DropTypedInput();
    }
  }
}
