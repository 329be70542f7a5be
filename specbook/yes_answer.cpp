#include "specbook/yes_answer.h"

#include "stage/console_stage.h"

bool ReadYesAnswer() {
  const int first = ReadKeyChar();
  if (first == 'Y' || first == 'y') return true;
  // "ㅛ" is two bytes in code page 949. The line always ends with its line end, so reading the
  // second byte never waits for more typing.
  const char* hangulYes = ToCp949("ㅛ");
  if (first != static_cast<unsigned char>(hangulYes[0])) return false;
  return ReadKeyChar() == static_cast<unsigned char>(hangulYes[1]);
}
