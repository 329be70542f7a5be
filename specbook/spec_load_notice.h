#pragma once

// Tells the user that UserInfo.dat exists but could not be read by the last LoadSpecTable, and
// why: a message box in the program's words and one line on standard error, so that an empty
// table is never taken for lost records. `toldThisVisit` belongs to one visit of a screen, which
// is told once however many times it loads the table. A missing file is no records and not told.
void ReportSpecLoad(bool* toldThisVisit);
