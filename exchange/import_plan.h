#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "specbook/spec_table.h"

// Reads UserInfo.dat's bytes into the table as LoadSpecTable reads the file; returns `nextFreeRow`.
int LoadSpecTableFromBytes(std::string bytes);

// What adding records does to UserInfo.dat, worked out on the file's bytes as the input screen
// would add them one at a time: while fewer than 14 are stored a record is appended after the
// last line; with 14 stored the oldest is dropped and the file written anew.
struct ImportPlan {
  std::string bytes;               // the file afterwards
  std::vector<SpecRecord> dropped;  // oldest first, records of the file and added ones alike
};

// Leaves the table loaded from the resulting bytes.
ImportPlan PlanAddingRecords(std::string_view fileBytes, const std::vector<SpecRecord>& oldestFirst);
