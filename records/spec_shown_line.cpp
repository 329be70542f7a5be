/*
 * Pads a record's seven fields into fixed columns, so successive records line up.
 */
#include "records/spec_shown_line.h"

#include <cstdio>

namespace {

constexpr const char* kShownFormat = "%10s %6s %8s %9s %9s %9s %10s";

}  // namespace

std::string SpecShownLine(const SpecRecord& record) {
  char line[kSpecFieldCount * kSpecFieldBuffer + 64];
  std::snprintf(line, sizeof line, kShownFormat, record[SpecField::date],
                record[SpecField::birthYear], record[SpecField::gender],
                record[SpecField::education], record[SpecField::toeic], record[SpecField::teps],
                record[SpecField::toefl]);
  return line;
}
