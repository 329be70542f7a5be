#include "exchange/import_report.h"

#include <vector>

#include "exchange/exchange_fields.h"
#include "exchange/records_export.h"

namespace {

constexpr size_t kLinesNamed = 10;
// More than the 14 a table holds, so that a file that fills it is named whole.
constexpr size_t kRecordsNamed = 20;

std::string Counted(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}
std::string Records(size_t count) { return Counted(count, "record", "records"); }

// "lines 2, 5 and 9", the first few of many.
std::string LineList(const std::vector<int>& lines) {
  std::string list = lines.size() == 1 ? "line " : "lines ";
  for (size_t i = 0; i < lines.size() && i < kLinesNamed; ++i) {
    if (i > 0) list += i + 1 == lines.size() ? " and " : ", ";
    list += std::to_string(lines[i]);
  }
  if (lines.size() > kLinesNamed)
    list += " and " + std::to_string(lines.size() - kLinesNamed) + " more";
  return list;
}

// The first few records, one to a line, and how many more there are: a report on a file of
// thousands of rows stays readable and small.
std::string RecordLines(const std::vector<SpecRecord>& records) {
  std::string lines;
  for (size_t i = 0; i < records.size() && i < kRecordsNamed; ++i)
    lines += "  " + RecordListLine(records[i]) + "\n";
  if (records.size() > kRecordsNamed)
    lines += "  and " + Records(records.size() - kRecordsNamed) + " more\n";
  return lines;
}

std::string HowRead(const ImportReportFacts& facts, const ImportedRecords& imported) {
  std::string line = "Read " + facts.fileName + " as " + imported.encoding;
  if (imported.separator) line += std::string(", separated by ") + imported.separator;
  line += ": " + Counted(static_cast<size_t>(imported.rows), "row", "rows") + ".\n";
  if (!imported.emptyRows.empty()) {
    line += "Skipped " + Counted(imported.emptyRows.size(), "empty row", "empty rows") + " (" +
            LineList(imported.emptyRows) + ").\n";
  }
  return line;
}

std::string HowOrdered(const ImportedRecords& imported) {
  if (imported.oldestFirst.empty()) return "";
  if (imported.order == ImportOrder::byDate)
    return "Rows taken in date order: every date reads as a year, month and day.\n";
  if (imported.order == ImportOrder::asStored) return "Rows taken oldest first, as stored.\n";
  std::string line = imported.order == ImportOrder::byNumber
                         ? "Rows taken in the order of their numbers, 1 the newest"
                         : "Rows taken newest first, as exported";
  return line + " (the date on line " + std::to_string(*imported.lineWithoutDate) +
         " reads as no date).\n";
}

std::string ChangedValues(const ImportedRecords& imported, bool dryRun) {
  if (imported.changed.empty()) return "";
  std::string text = std::string(dryRun ? "Values that would be cut" : "Values cut") +
                     " to fit their fields (or with '?' for a character code page 949 lacks):\n";
  for (size_t i = 0; i < imported.changed.size() && i < kRecordsNamed; ++i) {
    const ChangedValue& value = imported.changed[i];
    text += "  line " + std::to_string(value.line) + ", " + value.column + ": " +
            QuotedText(value.given) + " kept as " + QuotedText(value.kept) + "\n";
  }
  if (imported.changed.size() > kRecordsNamed) {
    text +=
        "  and " + Counted(imported.changed.size() - kRecordsNamed, "value", "values") + " more\n";
  }
  return text;
}

}  // namespace

std::string ImportReport(const ImportReportFacts& facts, const ImportedRecords& imported,
                         const ImportPlan& plan) {
  const bool dry = facts.dryRun;
  const std::string& file = facts.recordsFile;
  std::string report =
      HowRead(facts, imported) + HowOrdered(imported) + ChangedValues(imported, dry);
  if (!plan.identicalLines.empty()) {
    report += "Skipped " + Counted(plan.identicalLines.size(), "row identical", "rows identical") +
              " to stored records (" + LineList(plan.identicalLines) + ").\n";
  }
  if (facts.replace) {
    report += std::string(dry ? "Would replace" : "Replaced") + " the records of " + file +
              " with " + Records(plan.added.size()) +
              (plan.added.empty() ? ".\n" : ", oldest first:\n") + RecordLines(plan.added);
    if (!plan.removed.empty()) {
      report += std::string(dry ? "Would remove " : "Removed ") +
                Counted(plan.removed.size(), "stored record", "stored records") +
                " that the file does not hold:\n" + RecordLines(plan.removed);
    }
  } else {
    report += std::string(dry ? "Would add " : "Added ") + Records(plan.added.size()) + " to " +
              file + (plan.added.empty() ? ".\n" : ", oldest first:\n") + RecordLines(plan.added);
    if (plan.byDate) {
      report +=
          plan.storedMoved == 0
              ? std::string("Placed by date: every record added is newer than the stored ones.\n")
              : "Placed among the stored records by date: " +
                    Counted(static_cast<size_t>(plan.storedMoved), "stored record stays",
                            "stored records stay") +
                    " newer than records added now.\n";
    }
  }
  if (!plan.dropped.empty()) {
    report += std::string(dry ? "The 14-record rule would drop " : "The 14-record rule dropped ") +
              Records(plan.dropped.size()) + ", oldest first:\n" + RecordLines(plan.dropped);
  }
  if (!plan.changes)
    return report + file + (dry ? " would stay" : " stays") +
           " as it was: " + Records(plan.result.size()) + ".\n";
  return report + file + (dry ? " would hold " : " holds ") + Records(plan.result.size()) + ".\n";
}

std::string ImportReportOfNothing(const ImportReportFacts& facts, const ImportedRecords& imported) {
  return HowRead(facts, imported) + facts.fileName + " holds no records; nothing was added.\n";
}
