#pragma once
#include <string>

#include "records/spec_table.h"

// A record as the table of records shows it on one line, in code page 949: each value
// right-aligned inside its column, one byte a console column. The screens and --list show it.
std::string SpecShownLine(const SpecRecord& record);
