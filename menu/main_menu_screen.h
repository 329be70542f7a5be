#pragma once

// What the main menu returns: the feature the user clicked.
enum MenuChoice : int {
  kChoiceSpecInput = 1,
  kChoiceSpecModify = 2,
  kChoiceEnglishWords = 3,
  kChoiceToeicQuestions = 4,
  kChoiceCompanySearch = 5,
  kChoiceSpecComparison = 6,
  kChoiceUpdate = 7,
  kChoiceSettings = 8,
};

// Shows the menu until a feature button is clicked and returns its choice; the exit button ends
// the process with exit code 1.
int MainMenuScreen();
