#pragma once

// Reads the single-key answer of a Y/N confirmation: the first character of the typed line.
// True for "Y", "y" and "ㅛ" (what the Y key types when a Korean input method is left in Hangul
// mode); every other answer is "no". The rest of the line stays for the caller to drop.
bool ReadYesAnswer();
