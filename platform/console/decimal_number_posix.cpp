#include <locale.h>

#include <cstdlib>

#include "platform/console/decimal_number.h"

namespace numbers {
namespace {

// The "C" locale, so that a decimal point parses the same whatever the user's locale says.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  return c;
}

}  // namespace

double ParseDecimal(const char* text) { return strtod_l(text, nullptr, CLocale()); }

}  // namespace numbers
