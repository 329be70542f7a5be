// The program that the tests run speaks English whatever the locale of the machine that runs
// them: LANGUAGE comes before a Korean locale (platform/messages). Tests of the Korean messages
// set the locale of their own runs.
#include <cstdlib>

namespace {

const bool englishMessages = setenv("LANGUAGE", "en", 1) == 0;

}  // namespace
