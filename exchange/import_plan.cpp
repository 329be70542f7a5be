#include "exchange/import_plan.h"

#include <cstdio>
#include <stdexcept>

#include "exchange/byte_streams.h"
#include "specbook/spec_table_file.h"

int LoadSpecTableFromBytes(std::string bytes) {
  specTable.nextFreeRow = kMaxSpecRecords;
  if (bytes.empty()) return specTable.nextFreeRow;
  std::FILE* stream = OpenBytesForReading(bytes);
  // Reading the bytes as no records would let the next write drop them.
  if (!stream) throw std::runtime_error("cannot read the records from memory");
  const int nextFreeRow = LoadSpecTableFrom(stream);
  std::fclose(stream);
  return nextFreeRow;
}

ImportPlan PlanAddingRecords(std::string_view fileBytes, const std::vector<SpecRecord>& oldestFirst) {
  ImportPlan plan{std::string(fileBytes), {}};
  for (const SpecRecord& record : oldestFirst) {
    const int nextFreeRow = LoadSpecTableFromBytes(plan.bytes);
    if (nextFreeRow > 0) {
      if (nextFreeRow < kMaxSpecRecords) plan.bytes += "\r\n";
      plan.bytes += SpecRecordLine(record);
      continue;
    }
    // Full: every record moves one row toward the oldest end, and row 14's is gone.
    plan.dropped.push_back(specTable.rows[kMaxSpecRecords]);
    for (int row = kMaxSpecRecords; row > 1; --row) specTable.rows[row] = specTable.rows[row - 1];
    specTable.rows[1] = record;
    plan.bytes = SpecFileBytes();
  }
  LoadSpecTableFromBytes(plan.bytes);
  return plan;
}
