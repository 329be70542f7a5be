#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_error.h"
#include "records/spec_table.h"

// Records from a file that the export wrote, or a spreadsheet or another program in its shape.

// How the rows of the file were put in order, oldest first.
enum class ImportOrder {
  newestFirst,  // as exported: no numbers, and not every date reads as a date
  byNumber,     // by their numbers, 1 the newest
  byDate,       // every date reads as a date (year, month, day): by date, then as above
  asStored,     // a UserInfo.dat: oldest first, as it keeps them
};

// A value stored otherwise than it was given: cut to its field's width, or with a character that
// code page 949 lacks made '?'.
struct ChangedValue {
  int line;
  const char* column;  // the field's CSV title
  std::string given;   // UTF-8, without the leading spaces that pad it
  std::string kept;    // UTF-8
};

struct ImportedRecords {
  std::vector<SpecRecord> oldestFirst;
  std::vector<int> lines;            // where each record stands in the file, beside `oldestFirst`
  std::optional<ImportError> error;  // when set, no records: one bad row refuses the whole file
  const char* encoding = "UTF-8";    // as text_decoding.h names it, in English
  const char* separator = nullptr;   // CSV: "commas", "tabs" or "semicolons" (English); JSON: none
  int rows = 0;                      // rows (or JSON records) read, empty ones included
  std::vector<int> emptyRows;        // lines of CSV rows with nothing in any field, skipped
  std::vector<ChangedValue> changed;
  ImportOrder order = ImportOrder::newestFirst;
  std::optional<int> lineWithoutDate;  // the first row whose date reads as no date
};

// Reads CSV, or JSON when the first character past blanks is '[' (or '{', which is refused with
// what is expected), in any encoding of text_decoding.h. CSV needs the export's header row (the
// number column may be left out); its separator may be a comma, a tab or a semicolon. JSON objects
// need the seven field names (the number may be left out). Rows come newest first, as exported;
// when they carry numbers, the numbers give the order instead (1 is the newest); when every date
// reads as a date, the dates do. Each field is stored as the input screen stores a typed answer.
ImportedRecords ReadImportedRecords(std::string_view bytes);
