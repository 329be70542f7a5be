#include "exchange/import_plan.h"

ImportPlan PlanImport(const std::vector<SpecRecord>& stored, const std::vector<SpecRecord>& imported) {
  ImportPlan plan;
  plan.added = imported;
  std::vector<SpecRecord> all = stored;
  all.insert(all.end(), imported.begin(), imported.end());
  // The newest 14 stay; everything older is told, whether the file or the import brought it.
  const size_t drop = all.size() > static_cast<size_t>(kMaxSpecRecords) ? all.size() - kMaxSpecRecords : 0;
  plan.dropped.assign(all.begin(), all.begin() + static_cast<long>(drop));
  plan.result.assign(all.begin() + static_cast<long>(drop), all.end());
  return plan;
}
