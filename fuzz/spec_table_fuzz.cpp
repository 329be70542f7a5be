// Fuzz target of the UserInfo.dat reader: any bytes load within the table, and what the loaded
// table writes back reads back as the same records.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/spec_file_format.h"
#include "records/spec_table.h"

namespace {

constexpr char kUntouched = 'S';

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "spec table fuzz: %s\n", what);
  std::abort();
}

int Load(const std::string& bytes) { return LoadSpecTableFrom(bytes); }

bool RowUntouched(int row) {
  const char* bytes = reinterpret_cast<const char*>(&specTable.rows[row]);
  for (size_t i = 0; i < sizeof(SpecRecord); ++i) {
    if (bytes[i] != kUntouched) return false;
  }
  return true;
}

// The field as the writer puts it into its line: right-aligned in its width.
std::string Padded(const char* text, int width) {
  char line[kSpecFieldBuffer + 1];
  std::snprintf(line, sizeof line, "%*s", width, text);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::memset(specTable.rows, kUntouched, sizeof specTable.rows);
  const int nextFreeRow = Load(std::string(reinterpret_cast<const char*>(data), size));

  Check(nextFreeRow >= 0 && nextFreeRow <= kMaxSpecRecords, "nextFreeRow out of range");
  Check(specTable.nextFreeRow == nextFreeRow, "nextFreeRow not left in the table");
  // Free rows below nextFreeRow are never written; row nextFreeRow may hold a date read last.
  for (int row = 0; row < nextFreeRow; ++row) Check(RowUntouched(row), "a free row was written");
  for (int row = nextFreeRow + 1; row <= kMaxSpecRecords; ++row) {
    for (int f = 0; f < kSpecFieldCount; ++f) {
      const char* field = specTable.rows[row].fields[f];
      Check(std::memchr(field, '\0', kSpecFieldBuffer) != nullptr, "field without its NUL");
      Check(std::strlen(field) <= static_cast<size_t>(kSpecFieldWidths[f]),
            "field wider than its column");
      Check(std::strchr(field, '\n') == nullptr, "line break inside a field");
    }
  }

  const SpecTable loaded = specTable;
  const std::string written = SpecFileBytes();
  const size_t records = SpecRecordCount(nextFreeRow);
  Check(written.size() == (records ? records * 37 + (records - 1) * 2 : 0),
        "written file of the wrong size");

  Check(Load(written) == nextFreeRow, "the written file holds another number of records");
  for (int row = nextFreeRow + 1; row <= kMaxSpecRecords; ++row) {
    for (int f = 0; f < kSpecFieldCount; ++f) {
      Check(
          Padded(loaded.rows[row].fields[f], kSpecFieldWidths[f]) == specTable.rows[row].fields[f],
          "a field read back differs from what was written");
    }
  }
  Check(SpecFileBytes() == written, "writing the reloaded table gives other bytes");

  // Read past the 14th, the file gives the table's records first, and all of them read back.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<SpecRecord> all = ReadSpecRecords(bytes);
  Check(all.size() >= records && (all.size() == records || records == kMaxSpecRecords),
        "the records past the table are miscounted");
  for (size_t i = 0; i < records; ++i)
    Check(SameSpecLine(all[i], loaded.rows[kMaxSpecRecords - i]),
          "the records past the table start elsewhere");
  const std::vector<SpecRecord> again = ReadSpecRecords(SpecFileBytes(all));
  Check(again.size() == all.size(), "all records written hold another number of records");
  for (size_t i = 0; i < all.size(); ++i)
    Check(SameSpecLine(again[i], all[i]), "a record past the table reads back changed");
  return 0;
}
