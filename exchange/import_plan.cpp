#include "exchange/import_plan.h"

#include "specbook/spec_table_file.h"

int LoadSpecTableFromBytes(std::string bytes) { return LoadSpecTableFrom(bytes); }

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
