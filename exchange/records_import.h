#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "exchange/import_error.h"
#include "records/spec_table.h"

// Records from a file that the export wrote, or a spreadsheet or another program in its shape.

struct ImportedRecords {
  std::vector<SpecRecord> oldestFirst;
  std::optional<ImportError> error;  // when set, no records: one bad row refuses the whole file
};

// Reads CSV, or JSON when the first character past blanks is '['. CSV needs the export's header
// row (the number column may be left out); JSON objects need the seven field names (the number
// may be left out). Rows come newest first, as exported; when they carry numbers, the numbers
// give the order instead (1 is the newest). Each field is stored as the input screen stores a
// typed answer.
ImportedRecords ReadImportedRecords(std::string_view text);
