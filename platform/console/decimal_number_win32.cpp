#include <cstdlib>

#include "platform/console/decimal_number.h"

namespace numbers {

// The program never sets a locale on Windows, so the "C" locale's decimal point is in force; and
// mingw-w64's C++ library makes strtod its own C99 one, which reads "1e9", "inf" and "nan" as
// glibc does.
double ParseDecimal(const char* text) { return std::strtod(text, nullptr); }

}  // namespace numbers
