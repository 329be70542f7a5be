#pragma once
#include <vector>

#include "records/spec_table.h"

// What an import does to the stored records, decided from the records alone: the same plan for
// a dry run on the file as it stands and for the import under the save lock.

struct ImportPlan {
  std::vector<SpecRecord> added;    // the file's records, oldest first
  std::vector<SpecRecord> dropped;  // what the 14-record rule drops, oldest first
  std::vector<SpecRecord> result;   // what UserInfo.dat holds afterwards, oldest first
};

// `imported` added after every stored record (past the 14th too), then the 14-record rule.
ImportPlan PlanImport(const std::vector<SpecRecord>& stored, const std::vector<SpecRecord>& imported);
