/*
 * Turns the facts of an import, the rows as read and the plan made from them, into the text told
 * to the user. ImportReport joins sentences in the order of the work: reading, ordering, values
 * changed, rows skipped, records added or replaced, records dropped, and what the file then holds.
 * The helpers return an empty text or leave a sentence out when there is nothing to tell. Nothing
 * is decided or stored here, so the wording has to follow what the plan's fields mean.
 */
#include "exchange/import_report.h"

#include <vector>

#include "exchange/exchange_fields.h"
#include "exchange/records_export.h"
#include "platform/messages/messages.h"

namespace {

using messages::Fill;
using messages::Plural;

// Caps the line numbers named in one sentence; the rest are given as a count.
constexpr size_t kLinesNamed = 10;
// More than the 14 a table holds, so that a file that fills it is named whole.
constexpr size_t kRecordsNamed = 20;

// A count in its phrase: `phrase` is the Plural() of "{count} ..." for `count`.
std::string Counted(const char* phrase, size_t count) {
  return Fill(phrase, {{"count", std::to_string(count)}});
}
std::string Records(size_t count) {
  // Translators: filled in as {records} in the sentences of the report.
  return Counted(Plural("{count} record", "{count} records", count), count);
}

// "lines 2, 5 and 9", the first few of many.
std::string LineList(const std::vector<int>& lines) {
  std::string list;
  // The " and " join is tied to the size of the whole list, not to the last number shown. Ten
  // lines end in "9 and 10", but with twelve the loop stops before the last one, so commas join
  // all ten and the next step adds "and 2 more".
  for (size_t i = 0; i < lines.size() && i < kLinesNamed; ++i) {
    // Translators: the last join of a list of line numbers ("2, 5 and 9").
    if (i > 0) list += i + 1 == lines.size() ? _(" and ") : ", ";
    list += std::to_string(lines[i]);
  }
  if (lines.size() > kLinesNamed) {
    list = Fill(_("{list} and {count} more"),
                {{"list", list}, {"count", std::to_string(lines.size() - kLinesNamed)}});
  }
  // Translators: {list} is one line number or several ("2", "2, 5 and 9"), filled in as {lines}.
  return Fill(Plural("line {list}", "lines {list}", lines.size()), {{"list", list}});
}

// The first few records, one to a line, and how many more there are: a report on a file of
// thousands of rows stays readable and small.
std::string RecordLines(const std::vector<SpecRecord>& records) {
  std::string lines;
  for (size_t i = 0; i < records.size() && i < kRecordsNamed; ++i)
    lines += "  " + RecordListLine(records[i]) + "\n";
  // With 25 records, 20 are listed and the last line counts the other 5. An empty list gives an
  // empty text, so callers may append the result without a check.
  if (records.size() > kRecordsNamed) {
    const size_t more = records.size() - kRecordsNamed;
    // Translators: after the first twenty records listed, how many more there are.
    lines +=
        Counted(Plural("  and {count} more record\n", "  and {count} more records\n", more), more);
  }
  return lines;
}

// Says how the bytes were understood, so that a wrong guess at encoding or separator can be
// noticed. A null `separator` selects the shorter sentence. The encoding and separator names are
// held untranslated and go through _() here, at the moment they are filled in.
std::string HowRead(const ImportReportFacts& facts, const ImportedRecords& imported) {
  const auto read = static_cast<size_t>(imported.rows);
  // Translators: filled in as {rows} in the sentence that says how the file was read.
  const std::string rows = Counted(Plural("{count} row", "{count} rows", read), read);
  std::string line =
      imported.separator
          ? Fill(_("Read {file} as {encoding}, separated by {separator}: {rows}.\n"),
                 {{"file", facts.fileName},
                  {"encoding", _(imported.encoding)},
                  {"separator", _(imported.separator)},
                  {"rows", rows}})
          : Fill(_("Read {file} as {encoding}: {rows}.\n"),
                 {{"file", facts.fileName}, {"encoding", _(imported.encoding)}, {"rows", rows}});
  if (!imported.emptyRows.empty()) {
    line += Fill(Plural("Skipped {count} empty row ({lines}).\n",
                        "Skipped {count} empty rows ({lines}).\n", imported.emptyRows.size()),
                 {{"count", std::to_string(imported.emptyRows.size())},
                  {"lines", LineList(imported.emptyRows)}});
  }
  return line;
}

// Names the rule that ordered the rows. The first two orders need no reason; the last two also
// name a line whose date could not be read, which is why date order was not used.
std::string HowOrdered(const ImportedRecords& imported) {
  if (imported.oldestFirst.empty()) return "";
  if (imported.order == ImportOrder::byDate)
    return _("Rows taken in date order: every date reads as a year, month and day.\n");
  if (imported.order == ImportOrder::asStored) return _("Rows taken oldest first, as stored.\n");
  // Reached in just the orders that fall back for want of a date. An import with such an order
  // must have `lineWithoutDate` set, as it is dereferenced without a check.
  const std::string line = std::to_string(*imported.lineWithoutDate);
  return Fill(imported.order == ImportOrder::byNumber
                  ? _("Rows taken in the order of their numbers, 1 the newest (the date on line "
                      "{line} reads as no date).\n")
                  : _("Rows taken newest first, as exported (the date on line {line} reads as no "
                      "date).\n"),
              {{"line", line}});
}

// Lists each value whose stored form differs from the one in the file, up to the same limit as
// records, then counts the rest. Both forms pass through QuotedText, so control characters from
// the file reach the terminal as '?'.
std::string ChangedValues(const ImportedRecords& imported, bool dryRun) {
  if (imported.changed.empty()) return "";
  std::string text = dryRun ? _("Values that would be cut to fit their fields (or with '?' for a "
                                "character code page 949 lacks):\n")
                            : _("Values cut to fit their fields (or with '?' for a character code "
                                "page 949 lacks):\n");
  for (size_t i = 0; i < imported.changed.size() && i < kRecordsNamed; ++i) {
    const ChangedValue& value = imported.changed[i];
    text += Fill(_("  line {line}, {column}: {given} kept as {kept}\n"),
                 {{"line", std::to_string(value.line)},
                  {"column", value.column},
                  {"given", QuotedText(value.given)},
                  {"kept", QuotedText(value.kept)}});
  }
  if (imported.changed.size() > kRecordsNamed) {
    const size_t more = imported.changed.size() - kRecordsNamed;
    // Translators: after the first twenty values cut, how many more there are.
    text +=
        Counted(Plural("  and {count} more value\n", "  and {count} more values\n", more), more);
  }
  return text;
}

}  // namespace

// The past tense is chosen from `dryRun` alone; whether a save took place is not checked here. A
// caller should therefore print the report of a real import once its records are saved.
std::string ImportReport(const ImportReportFacts& facts, const ImportedRecords& imported,
                         const ImportPlan& plan) {
  const bool dry = facts.dryRun;
  const std::string& file = facts.recordsFile;
  // Picks between a sentence ending in a colon, with records below it, and one ending in a full
  // stop. Without it an import that adds nothing would announce an empty list.
  const bool listed = !plan.added.empty();
  std::string report =
      HowRead(facts, imported) + HowOrdered(imported) + ChangedValues(imported, dry);
  if (!plan.identicalLines.empty()) {
    report += Fill(Plural("Skipped {count} row identical to stored records ({lines}).\n",
                          "Skipped {count} rows identical to stored records ({lines}).\n",
                          plan.identicalLines.size()),
                   {{"count", std::to_string(plan.identicalLines.size())},
                    {"lines", LineList(plan.identicalLines)}});
  }
  const std::string added = Records(plan.added.size());
  if (facts.replace) {
    const char* replaced =
        dry ? (listed ? _("Would replace the records of {file} with {records}, oldest first:\n")
                      : _("Would replace the records of {file} with {records}.\n"))
            : (listed ? _("Replaced the records of {file} with {records}, oldest first:\n")
                      : _("Replaced the records of {file} with {records}.\n"));
    report += Fill(replaced, {{"file", file}, {"records", added}}) + RecordLines(plan.added);
    // These are stored records with no identical row in the file. A stored record that the file
    // does hold, but that lies beyond the newest 14, is told under the 14-record rule instead.
    if (!plan.removed.empty()) {
      const size_t n = plan.removed.size();
      report +=
          Fill(dry ? Plural("Would remove {count} stored record that the file does not hold:\n",
                            "Would remove {count} stored records that the file does not "
                            "hold:\n",
                            n)
                   : Plural("Removed {count} stored record that the file does not hold:\n",
                            "Removed {count} stored records that the file does not hold:\n", n),
               {{"count", std::to_string(n)}}) +
          RecordLines(plan.removed);
    }
  } else {
    const char* addedTo = dry ? (listed ? _("Would add {records} to {file}, oldest first:\n")
                                        : _("Would add {records} to {file}.\n"))
                              : (listed ? _("Added {records} to {file}, oldest first:\n")
                                        : _("Added {records} to {file}.\n"));
    report += Fill(addedTo, {{"file", file}, {"records", added}}) + RecordLines(plan.added);
    // PlanImport sets `byDate` just when there are both stored and added records, so neither
    // sentence below speaks of an empty side.
    if (plan.byDate) {
      // Counts the stored records merged in after at least one added record. With stored dates of
      // 2001 and 2003 and an added one of 2002, the order is stored, added, stored, and the count
      // is 1. It is taken before the 14-record rule drops anything.
      const auto moved = static_cast<size_t>(plan.storedMoved);
      report += moved == 0
                    ? std::string(
                          _("Placed by date: every record added is newer than the stored ones.\n"))
                    : Fill(Plural("Placed among the stored records by date: {count} stored record "
                                  "stays newer than records added now.\n",
                                  "Placed among the stored records by date: {count} stored records "
                                  "stay newer than records added now.\n",
                                  moved),
                           {{"count", std::to_string(moved)}});
    }
  }
  // The dropped records can include ones listed above as added, since `added` is not shortened by
  // the rule. With 14 stored and 3 added, 17 are merged and the oldest 3 are told here, whichever
  // side they came from.
  if (!plan.dropped.empty()) {
    report += Fill(dry ? _("The 14-record rule would drop {records}, oldest first:\n")
                       : _("The 14-record rule dropped {records}, oldest first:\n"),
                   {{"records", Records(plan.dropped.size())}}) +
              RecordLines(plan.dropped);
  }
  const std::string held = Records(plan.result.size());
  // This can hold even after records were listed as added. One row older than 14 dated stored
  // records is merged in first and dropped at once, so the result equals what was stored.
  if (!plan.changes) {
    return report + Fill(dry ? _("{file} would stay as it was: {records}.\n")
                             : _("{file} stays as it was: {records}.\n"),
                         {{"file", file}, {"records", held}});
  }
  return report + Fill(dry ? _("{file} would hold {records}.\n") : _("{file} holds {records}.\n"),
                       {{"file", file}, {"records", held}});
}

// Needs no plan and no dry-run wording, because with no records nothing is added in either case.
// HowRead still tells of the rows read and the empty ones skipped.
std::string ImportReportOfNothing(const ImportReportFacts& facts, const ImportedRecords& imported) {
  return HowRead(facts, imported) +
         Fill(_("{file} holds no records; nothing was added.\n"), {{"file", facts.fileName}});
}
