#pragma once
#include <string_view>

#include "exchange/records_import.h"

// A UserInfo.dat taken in whole from elsewhere (another computer, a download of the web page):
// its records, oldest first as the file keeps them, when the screens would read every one of
// them as it stands. A file that they would misread (a line of another length, a field that runs
// into the next, a blank line, bytes that are no code page 949 text) is refused at its first bad
// line, so that nothing of it is stored. A line break after the last record is allowed, and a
// bare LF is taken as the line break that CR LF is.
ImportedRecords ReadSpecFileImport(std::string_view bytes);
