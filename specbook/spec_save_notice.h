#pragma once
#include "records/spec_table_file.h"

// Tells the user that a change of UserInfo.dat was not stored, and why: a message box in the
// program's words and one line on standard error. Says nothing when the change was stored.
void ReportSpecSave(const SpecSave& save);
