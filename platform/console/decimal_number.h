#pragma once

// Numbers in text read the same whatever the user's locale says.
namespace numbers {

// The number at the start of `text` as atof reads it in the "C" locale: leading blanks skipped,
// the longest numeric prefix taken, 0 when there is none.
double ParseDecimal(const char* text);

}  // namespace numbers
