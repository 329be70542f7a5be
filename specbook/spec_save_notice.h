#pragma once
#include "records/spec_table_file.h"

// Tells the user that a change of UserInfo.dat was not stored, and why: a message box in the
// program's words and one line on standard error. A change that was stored is told only on
// standard error, and only when the file holds records past the 14 the screens show.
void ReportSpecSave(const SpecSave& save);
