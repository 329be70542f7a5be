#pragma once
#include <vector>

#include "exchange/records_import.h"
#include "records/spec_table.h"

// What an import does to the stored records, decided from the records alone: the same plan for
// a dry run on the file as it stands and for the import under the save lock.

struct ImportPlan {
  std::vector<SpecRecord> added;    // the records taken from the file, oldest first
  std::vector<int> addedLines;      // where each stands in the file
  std::vector<int> identicalLines;  // a plain import: rows identical to a stored record, skipped
  std::vector<SpecRecord> removed;  // --replace: stored records that the file does not hold
  std::vector<SpecRecord> dropped;  // what the 14-record rule drops, oldest first
  std::vector<SpecRecord> result;   // what UserInfo.dat holds afterwards, oldest first
  bool byDate = false;   // a plain import: the added records placed among the stored by date
  int storedMoved = 0;   // stored records that stay newer than a record added now
  bool changes = false;  // `result` is not the stored records as they stand
};

// A plain import adds the file's records that are not identical to a stored record: after every
// stored record (past the 14th too), or, when every stored and added date reads as a date, among
// them by date. `replace` makes the stored records exactly the file's. Then the 14-record rule
// keeps the newest 14.
ImportPlan PlanImport(const std::vector<SpecRecord>& stored, const ImportedRecords& imported,
                      bool replace);
