#include "platform/window/forwarded_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace window {
namespace {

// What the program gets, written as text: typed characters as they are, "<Enter>", "<BS>".
std::string Keys(const Records& records) {
  std::string out;
  for (const console::InputRecord& r : records) {
    if (r.kind != console::InputRecord::Kind::Key || !r.keyDown) continue;
    if (r.keyCode == console::InputRecord::kEnter) {
      out += "<Enter>";
    } else if (r.keyCode == console::InputRecord::kBackspace) {
      out += "<BS>";
    } else if (r.character < 0x80) {
      out += static_cast<char>(r.character);
    } else {
      out += "<U+" + std::to_string(static_cast<unsigned>(r.character)) + ">";
    }
  }
  return out;
}

// The events key presses bring, in the order SDL gives them to the presenter.
struct Step {
  enum Kind { Press, Deliver, Edit, Commit, Settle, Wait } kind;
  std::string text = "";  // Press: the key ("Return", "BackSpace", "S+space" or a character); Edit,
                          // Commit: the text; Deliver: "KP" for a keypad key, "late" for a key
                          // SDL delivers after giving up waiting for the input method
};

RawKeyPress RawKey(const std::string& name) {
  RawKeyPress key;
  if (name == "Return") {
    key.sym = SDLK_RETURN;
  } else if (name == "BackSpace") {
    key.sym = SDLK_BACKSPACE;
  } else {
    key.sym = static_cast<SDL_Keycode>(name.back());
    key.text = std::string(1, name.back());
    key.switchKey = name == "S+space";
    if (key.switchKey) key.text = " ";
  }
  return key;
}

// Runs the steps as the presenter does: commits and deliveries turned into records, and the
// records of every press judged as they come.
std::string KeysAfter(const std::vector<Step>& steps) {
  ForwardedKeys forwarded;
  ForwardedKeys::Clock::time_point now{};
  auto ticks = [&now] {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
  };
  Records records;
  auto add = [&records](const Records& more) {
    records.insert(records.end(), more.begin(), more.end());
  };
  SDL_Keycode lastKey = SDLK_UNKNOWN;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Press:
        lastKey = RawKey(step.text).sym;
        add(forwarded.Press(RawKey(step.text), ticks(), now));
        break;
      case Step::Deliver: {
        SDL_KeyboardEvent event{};
        event.state = SDL_PRESSED;
        event.keysym.sym =
            step.text == "KP" ? SDLK_KP_1 : lastKey;  // "KP": SDL's own name for the key
        // SDL stamps a key-down it gives after waiting for the input method in vain that much
        // later than the raw press.
        event.timestamp = ticks() + (step.text == "late" ? 300 : 0);
        if (forwarded.Deliver(event)) add(InputTranslator::KeyPress(lastKey));
        break;
      }
      case Step::Edit: add(forwarded.Edited(step.text)); break;
      case Step::Commit:
        if (forwarded.HoldText(step.text)) break;
        add(forwarded.Committed(InputTranslator::Text(step.text.c_str())));
        break;
      case Step::Settle: add(forwarded.Settle(now)); break;
      case Step::Wait: now += ForwardedKeys::kAnswerTime; break;
    }
  }
  add(forwarded.Settle(now + ForwardedKeys::kAnswerTime));
  return Keys(records);
}

using S = Step;

TEST(ForwardedKeys, KeysTheInputMethodHandsBackReachTheProgramAfterItsCommittedText) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* expected;
  } const cases[] = {
      // ibus-hangul in Hangul mode: SDL delivers none of the keys it hands back.
      {"Enter commits the syllable and ends the line",
       {{S::Press, "g"},
        {S::Edit, "ㅎ"},
        {S::Settle},
        {S::Press, "k"},
        {S::Edit, "하"},
        {S::Settle},
        {S::Press, "Return"},
        {S::Edit, ""},
        {S::Commit, "하"},
        {S::Edit, ""},
        {S::Settle}},
       "<U+54616><Enter>"},
      {"Enter on an empty composition",
       {{S::Press, "Return"}, {S::Edit, ""}, {S::Settle}},
       "<Enter>"},
      {"Enter twice after a commit",
       {{S::Press, "Return"}, {S::Edit, ""}, {S::Settle}, {S::Press, "Return"}, {S::Edit, ""}},
       "<Enter><Enter>"},
      {"Backspace deletes a jamo of the syllable",
       {{S::Edit, "한"},
        {S::Press, "BackSpace"},
        {S::Edit, "하"},
        {S::Settle},
        {S::Press, "BackSpace"},
        {S::Edit, "ㅎ"},
        {S::Settle},
        {S::Press, "BackSpace"},
        {S::Edit, ""},
        {S::Settle}},
       ""},
      {"Backspace with nothing composed deletes a character",
       {{S::Press, "BackSpace"}, {S::Edit, ""}, {S::Settle}, {S::Press, "BackSpace"}},
       "<BS><BS>"},
      {"a digit after a syllable",
       {{S::Edit, "남"},
        {S::Press, "1"},
        {S::Edit, ""},
        {S::Commit, "남"},
        {S::Settle},
        {S::Press, "9"}},
       "<U+45224>19"},
      {"a jamo that begins the next syllable is composed, not typed",
       {{S::Edit, "한"}, {S::Press, "g"}, {S::Commit, "한"}, {S::Edit, "ㅎ"}, {S::Settle}},
       "<U+54620>"},
      {"the switch to Hangul types nothing",
       {{S::Press, "S+space"}, {S::Edit, ""}, {S::Settle}},
       ""},
      // An input method that answers a moment after it took the key (fcitx5 on a busy machine).
      {"a jamo answered late is composed, not typed",
       {{S::Edit, "남"},
        {S::Press, "w"},
        {S::Settle},
        {S::Commit, "남"},
        {S::Edit, "ㅈ"},
        {S::Settle}},
       "<U+45224>"},
      {"a key taken without a word is given back once the answer time has passed",
       {{S::Press, "5"}, {S::Settle}, {S::Wait}, {S::Settle}, {S::Press, "6"}, {S::Edit, ""}},
       "56"},
      // Latin mode, or no input method: SDL delivers the keys itself.
      {"a key SDL delivers is not given twice",
       {{S::Press, "Return"}, {S::Deliver}, {S::Settle}, {S::Press, "BackSpace"}, {S::Deliver}},
       "<Enter><BS>"},
      {"a typed character SDL delivers as text",
       {{S::Press, "7"}, {S::Deliver}, {S::Commit, "7"}, {S::Settle}},
       "7"},
      {"a keypad digit, which SDL names otherwise",
       {{S::Press, "1"}, {S::Deliver, "KP"}, {S::Commit, "1"}},
       "1"},
      // fcitx5: Enter passes, delivered before the syllable is committed; it waits for it.
      {"Enter delivered while composing comes after the syllable",
       {{S::Edit, "자"},
        {S::Press, "Return"},
        {S::Deliver},
        {S::Commit, "자"},
        {S::Edit, ""},
        {S::Settle}},
       "<U+51088><Enter>"},
      {"a digit delivered with its text while composing comes after the syllable",
       {{S::Edit, "한"},
        {S::Press, "1"},
        {S::Deliver},
        {S::Commit, "1"},
        {S::Commit, "한"},
        {S::Edit, ""},
        {S::Settle},
        {S::Press, "2"},
        {S::Deliver},
        {S::Commit, "2"}},
       "<U+54620>12"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysAfter(c.steps), c.expected) << c.what;
}

// On a busy machine SDL reads every key press waiting for it before the input method's answers.
TEST(ForwardedKeys, PressesThatComeBeforeTheAnswersAreJudgedInOrder) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* expected;
  } const cases[] = {
      // ibus-hangul
      {"jamo and Enter, all pressed before the first answer",
       {{S::Press, "s"},
        {S::Press, "k"},
        {S::Press, "a"},
        {S::Edit, "ㄴ"},
        {S::Edit, "나"},
        {S::Edit, "남"},
        {S::Press, "w"},
        {S::Press, "k"},
        {S::Press, "Return"},
        {S::Edit, ""},
        {S::Commit, "남"},
        {S::Edit, "ㅈ"},
        {S::Edit, "자"},
        {S::Edit, ""},
        {S::Commit, "자"},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Settle}},
       "<U+45224><U+51088><Enter>"},
      {"a digit and a space with nothing composed, then a jamo",
       {{S::Press, "4"},
        {S::Press, " "},
        {S::Press, "g"},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Edit, "ㅎ"},
        {S::Settle}},
       "4 "},
      {"digits after a syllable",
       {{S::Edit, "사"},
        {S::Press, "9"},
        {S::Press, "0"},
        {S::Edit, ""},
        {S::Commit, "사"},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Settle}},
       "<U+49324>90"},
      {"Backspace on the jamo being composed, then a digit",
       {{S::Press, "x"},
        {S::Edit, "ㅌ"},
        {S::Settle},
        {S::Press, "BackSpace"},
        {S::Press, "5"},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Settle}},
       "5"},
      {"Enter while composing, then a digit",
       {{S::Edit, "자"},
        {S::Press, "Return"},
        {S::Press, "9"},
        {S::Edit, ""},
        {S::Commit, "자"},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Settle}},
       "<U+51088><Enter>9"},
      // fcitx5: keys it lets pass are delivered before the answer to the jamo before them.
      {"Enter delivered before the jamo before it is composed",
       {{S::Edit, "ㅅ"},
        {S::Press, "k"},
        {S::Press, "Return"},
        {S::Deliver},
        {S::Edit, "사"},
        {S::Commit, "사"},
        {S::Edit, ""},
        {S::Settle}},
       "<U+49324><Enter>"},
      {"a digit delivered with its text before the jamo before it is composed",
       {{S::Press, "t"},
        {S::Press, "9"},
        {S::Deliver},
        {S::Commit, "9"},
        {S::Edit, "ㅅ"},
        {S::Commit, "ㅅ"},
        {S::Edit, ""},
        {S::Settle}},
       "<U+12613>9"},
      // SDL gives a key itself when the input method has not answered within 300 ms; the input
      // method still has the key.
      {"a jamo SDL gave up on is composed, not typed as well",
       {{S::Edit, "나"},
        {S::Press, "a"},
        {S::Deliver, "late"},
        {S::Commit, "a"},
        {S::Edit, "남"},
        {S::Settle},
        {S::Press, "Return"},
        {S::Edit, ""},
        {S::Commit, "남"},
        {S::Edit, ""},
        {S::Edit, ""}},
       "<U+45224><Enter>"},
      {"a digit SDL gave up on is typed once, after the syllable",
       {{S::Edit, "남"},
        {S::Press, "9"},
        {S::Deliver, "late"},
        {S::Commit, "9"},
        {S::Edit, ""},
        {S::Commit, "남"},
        {S::Edit, ""},
        {S::Edit, ""},
        {S::Settle}},
       "<U+45224>9"},
      {"a key SDL gave up on that the input method never answers is typed once",
       {{S::Press, "7"},
        {S::Deliver, "late"},
        {S::Commit, "7"},
        {S::Settle},
        {S::Wait},
        {S::Settle}},
       "7"},
      {"keys the input method never answers are typed in order",
       {{S::Press, "a"}, {S::Press, "1"}, {S::Settle}, {S::Wait}, {S::Settle}},
       "a1"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysAfter(c.steps), c.expected) << c.what;
}

}  // namespace
}  // namespace window
