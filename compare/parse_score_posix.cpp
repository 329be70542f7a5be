#include <locale.h>

#include <cstdlib>

#include "compare/score_bars.h"

namespace {

// The "C" locale, so that a decimal point parses the same whatever the user's locale says.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  return c;
}

}  // namespace

double ParseScore(const char* text) { return strtod_l(text, nullptr, CLocale()); }
