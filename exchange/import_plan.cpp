#include "exchange/import_plan.h"

#include <algorithm>
#include <optional>

#include "exchange/record_dates.h"
#include "records/spec_file_format.h"

namespace {

bool Holds(const std::vector<SpecRecord>& records, const SpecRecord& record) {
  return std::any_of(records.begin(), records.end(),
                     [&](const SpecRecord& r) { return SameSpecLine(r, record); });
}

std::optional<int> DateOf(const SpecRecord& record) { return DateKey(record[SpecField::date]); }

bool AllDates(const std::vector<SpecRecord>& records) {
  return std::all_of(records.begin(), records.end(),
                     [](const SpecRecord& r) { return DateOf(r).has_value(); });
}

// Stored and added records as one history by date; of two on one day the stored comes first.
// The stored keep their order among themselves, and so do the added.
std::vector<SpecRecord> MergedByDate(const std::vector<SpecRecord>& stored,
                                     const std::vector<SpecRecord>& added, int* storedMoved) {
  std::vector<SpecRecord> merged;
  size_t s = 0, a = 0;
  while (s < stored.size() || a < added.size()) {
    const bool takeStored =
        a == added.size() || (s < stored.size() && *DateOf(stored[s]) <= *DateOf(added[a]));
    if (takeStored && a > 0) ++*storedMoved;
    merged.push_back(takeStored ? stored[s++] : added[a++]);
  }
  return merged;
}

}  // namespace

ImportPlan PlanImport(const std::vector<SpecRecord>& stored, const ImportedRecords& imported,
                      bool replace) {
  ImportPlan plan;
  std::vector<SpecRecord> all;
  if (replace) {
    plan.added = imported.oldestFirst;
    plan.addedLines = imported.lines;
    for (const SpecRecord& record : stored) {
      if (!Holds(plan.added, record)) plan.removed.push_back(record);
    }
    all = plan.added;
  } else {
    for (size_t i = 0; i < imported.oldestFirst.size(); ++i) {
      if (Holds(stored, imported.oldestFirst[i])) {
        plan.identicalLines.push_back(imported.lines[i]);
      } else {
        plan.added.push_back(imported.oldestFirst[i]);
        plan.addedLines.push_back(imported.lines[i]);
      }
    }
    std::sort(plan.identicalLines.begin(), plan.identicalLines.end());
    // Every date of the file is a date exactly when its rows are in date order.
    plan.byDate = !stored.empty() && !plan.added.empty() && imported.order == ImportOrder::byDate &&
                  AllDates(stored);
    if (plan.byDate) {
      all = MergedByDate(stored, plan.added, &plan.storedMoved);
    } else {
      all = stored;
      all.insert(all.end(), plan.added.begin(), plan.added.end());
    }
  }
  // The newest 14 stay; everything older is told, whether the file or the import brought it.
  const size_t drop =
      all.size() > static_cast<size_t>(kMaxSpecRecords) ? all.size() - kMaxSpecRecords : 0;
  plan.dropped.assign(all.begin(), all.begin() + static_cast<long>(drop));
  plan.result.assign(all.begin() + static_cast<long>(drop), all.end());
  plan.changes = !std::equal(plan.result.begin(), plan.result.end(), stored.begin(), stored.end(),
                             SameSpecLine);
  return plan;
}
