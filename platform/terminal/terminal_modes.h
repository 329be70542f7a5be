#pragma once

// The bytes that take the user's terminal for the program and give it back, on every platform.
namespace terminal {

// Title pushed, alternate screen, no autowrap (a width surprise must never wrap a row), mouse
// buttons and every move in SGR form, focus changes, bracketed paste, a thin blinking cursor.
constexpr char kSetup[] =
    "\x1B[22;0t\x1B[?1049h\x1B[?7l\x1B[?25l\x1B[?1000h\x1B[?1003h\x1B[?1006h\x1B[?1004h\x1B[?2004h\x1B[3 q";
// Leaving happens in three steps. First every report is turned off, and the device attributes
// asked: a terminal answers in order, so once the answer is in, everything it sent before it took
// the reports off (the button-up of a quick click on the exit button) has arrived and is dropped
// instead of landing at the shell's prompt.
constexpr char kReportsOff[] = "\x1B[?2004l\x1B[?1004l\x1B[?1003l\x1B[?1000l\x1B[?1006l";
constexpr char kAttributesQuery[] = "\x1B[c";
// Then the rest is put back, the alternate screen erased before it is left (tmux 3.3 shows rows
// of a resized alternate screen in the main one otherwise).
constexpr char kRestore[] = "\x1B[0m\x1B[0 q\x1B[?7h\x1B[?25h\x1B[H\x1B[2J\x1B[?1049l\x1B[23;0t";

}  // namespace terminal
