#pragma once
#include <string>

#include "exchange/import_plan.h"
#include "exchange/records_import.h"

// What an import tells its user on standard output: how the file was read, every row skipped and
// every value cut, in which order the records were taken, what was added (or what replaced the
// stored records), what the 14-record rule dropped, and what UserInfo.dat holds after. A dry run
// says the same in the conditional.
struct ImportReportFacts {
  std::string fileName;     // as the user named it
  std::string recordsFile;  // UserInfo.dat, as an absolute path
  bool dryRun = false;
  bool replace = false;
};

std::string ImportReport(const ImportReportFacts& facts, const ImportedRecords& imported,
                         const ImportPlan& plan);
// For a file with no record in it: how it was read, and that nothing was added.
std::string ImportReportOfNothing(const ImportReportFacts& facts, const ImportedRecords& imported);
