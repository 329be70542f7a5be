#include "platform/console/decimal_number.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The "C" library itself is the oracle for what the conversion must give.
TEST(DecimalNumber, ParsingMatchesTheCLibrary) {
  const char* texts[] = {"990", " 19", "\t 7", "12a", "abc", "",     "-5",  "+7",        "1.9",
                         "1e2", "0x1", ".5",   "5.",  "-",   " - 3", "007", "2147483647"};
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("text \"") + text + "\"");
    EXPECT_EQ(numbers::ParseDecimal(text), std::atof(text));
  }
}

}  // namespace
