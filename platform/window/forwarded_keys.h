#pragma once
#include <SDL.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/window/input_translator.h"
#include "platform/window/raw_keys.h"

// Keys that an input method hands back to the program, recovered where SDL loses them.
//
// ibus-hangul in Hangul mode takes every key and hands back each one it does not compose
// (Enter, Backspace, digits, space) as IBus's ForwardKeyEvent, which SDL 2.26 ignores: after a
// syllable is committed the user could no longer end a line or delete. And an input method that
// lets Enter pass (fcitx5) has SDL deliver it before the syllable it commits, so the line would
// end without it (and a digit would come before the syllable). Every key press is therefore judged
// by what followed it, once all of its events are in: a press that SDL did not deliver and that
// changed no composition was handed back, and is given to the program after whatever text the input
// method committed for it; a key that SDL delivered while a syllable was being composed waits for
// that syllable, with the text it types.
namespace window {

class ForwardedKeys {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kAnswerTime = std::chrono::milliseconds(300);

  // A key press as the display server reported it, with the text being composed before it.
  // Decides the press before it first.
  Records Press(const RawKeyPress& key, const std::string& composition, Clock::time_point now);
  // SDL delivered a key going down (the current press's): false when it must not be translated
  // now, as it waits for the syllable being composed (it comes from Settle instead).
  bool Deliver(const SDL_KeyboardEvent& event, const std::string& composition);
  // SDL delivered text: true when it is what the held key types, which then waits with it.
  bool HoldText(const std::string& text);
  // The input method committed text (after the current press).
  void Committed() {
    if (current_) current_->committed = current_->answered = true;
  }
  // The input method told what it composes now (after the current press), changed or not.
  void Edited() {
    if (current_) current_->answered = true;
  }
  // Every event that followed the current press so far has been taken; `composition` is the text
  // being composed now. The records of the key, if the program is to have it. A press the input
  // method took without a word yet stays undecided until it speaks, the next press comes, or
  // kAnswerTime has passed (some input methods answer a moment after they take a key).
  Records Settle(const std::string& composition, Clock::time_point now);
  // When an undecided press is to be decided without an answer; none when nothing waits.
  std::optional<Clock::time_point> Deadline() const;

 private:
  struct Pending {
    RawKeyPress key;
    std::string compositionBefore;
    bool delivered = false;  // SDL gave its key-down, translated as usual
    bool held = false;       // SDL gave its key-down, held for after the commit
    bool textHeld = false;   // and the text it types
    bool committed = false;
    bool answered = false;  // the input method has spoken since the press
    Clock::time_point pressed;
  };
  Records Decide(const std::string& composition);
  std::optional<Pending> current_;
};

}  // namespace window
