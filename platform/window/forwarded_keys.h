#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/window/input_translator.h"
#include "platform/window/raw_keys.h"

// Keys that an input method hands back to the program, recovered where SDL loses them, and the
// text the input method is composing.
//
// ibus-hangul in Hangul mode takes every key and hands back each one it does not compose
// (Enter, Backspace, digits, space) as IBus's ForwardKeyEvent, which SDL 2.26 ignores: after a
// syllable is committed the user could no longer end a line or delete. And an input method that
// lets Enter pass (fcitx5) has SDL deliver it before the syllable it commits, so the line would
// end without it (and a digit would come before the syllable). Every key press is therefore
// judged by what the input method answered for it: a press that SDL did not deliver and that
// changed no composition was handed back, and is given to the program after whatever text the
// input method committed for it; a key that SDL delivered while a syllable was being composed
// waits for that syllable, with the text it types.
//
// SDL reads every key press waiting for it before it reads the input method's answers, so on a
// busy machine several presses may come before the first answer. Presses wait in order, and the
// answers belong to the oldest until it has had the answer that a Hangul input method gives such
// a key (a letter is composed; Backspace changes the composition, or with nothing composed is
// handed back; another key commits the composition and is handed back), then to the next. The
// oldest press is judged without an answer once kAnswerTime has passed.
namespace window {

class ForwardedKeys {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kAnswerTime = std::chrono::milliseconds(300);

  // A key press as the display server reported it; `ticks`: SDL's time stamp of it. The
  // records of earlier presses that can now be judged.
  Records Press(const RawKeyPress& key, uint32_t ticks, Clock::time_point now);
  // SDL delivered a key going down (the last press's): false when it must not be translated
  // now, as it waits for the syllable being composed or for earlier presses (it comes from the
  // judgement instead), or as SDL delivered it only after it gave up waiting for the input
  // method, which still has the key and answers for it.
  bool Deliver(const SDL_KeyboardEvent& event);
  // SDL delivered text: true when it is what a key held back types, which then waits with it.
  bool HoldText(const std::string& text);
  // The input method committed text, whose records are `text`: they, with the records of the
  // presses judged by it, in order.
  Records Committed(const Records& text);
  // The input method told what it composes now, changed or not: the records of the presses
  // judged by it.
  Records Edited(const std::string& composition);
  // Every event so far has been taken: the records of presses judged without an answer.
  Records Settle(Clock::time_point now);
  // When the oldest waiting press is to be judged without an answer; none when none waits.
  std::optional<Clock::time_point> Deadline() const;

  // The text the input method is composing, UTF-8; empty when nothing is.
  const std::string& Composition() const { return composition_; }

 private:
  struct Pending {
    RawKeyPress key;
    uint32_t ticks = 0;
    Clock::time_point pressed;
    bool delivered = false;  // SDL gave its key-down, translated as usual
    bool held = false;       // SDL gave its key-down, held for after the commit or earlier keys
    bool late = false;       // SDL gave its key-down after giving up on the input method
    bool textHeld = false;   // the text that SDL typed for a held or late key-down
    // From when it is the oldest press: what the input method was composing before it, and
    // what it has said since.
    std::string before;
    bool committed = false;
    bool answered = false;
  };
  bool Complete(const Pending& press) const;
  Records Advance();
  Records Decide();

  std::deque<Pending> waiting_;
  std::string composition_;
};

}  // namespace window
