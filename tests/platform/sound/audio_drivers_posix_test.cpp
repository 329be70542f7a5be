#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "platform/sound/audio_drivers.h"
#include "tests/platform/sound/sound_test_support.h"

namespace {

std::set<std::string> Names(const std::string& list) {
  std::set<std::string> names;
  std::istringstream in(list);
  for (std::string name; std::getline(in, name, ',');) names.insert(name);
  return names;
}

// SDL keeps its own choice while ALSA has the device it would open; without it, ALSA is left out
// (stopping it costs up to 100 ms), and so are the two outputs that play nothing.
TEST(AudioDriversTest, AlsaIsLeftOutOnlyWithoutItsDevice) {
  struct Case {
    const char* device;  // AUDIODEV, the device SDL's ALSA driver opens
    bool opens;
  };
  for (const Case& c : {Case{"null", true}, Case{"hw:97,0", false}, Case{"no-such-pcm", false}}) {
    testing_support::ScopedEnv device("AUDIODEV", c.device);
    const std::string drivers = sound::DriversToTry();
    if (c.opens) {
      EXPECT_EQ(drivers, "") << c.device;
      continue;
    }
    const std::set<std::string> names = Names(drivers);
    EXPECT_FALSE(names.empty()) << c.device;
    EXPECT_EQ(names.count("alsa"), 0u) << c.device << ": " << drivers;
    EXPECT_EQ(names.count("disk"), 0u) << c.device << ": " << drivers;
    if (names.size() > 1) {
      EXPECT_EQ(names.count("dummy"), 0u) << c.device << ": " << drivers;
    }
  }
}

}  // namespace
