#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sound/audio_drivers.h"
#include "tests/platform/sound/sound_test_support.h"

namespace {

// SDL keeps its own choice while ALSA has the device it would open; without it, only the drivers
// SDL tries before ALSA (stopping ALSA costs up to 100 ms, and some after it print to standard
// error), or the silent output where there are none.
TEST(AudioDriversTest, WithoutItsDeviceOnlyTheDriversBeforeAlsaAreTried) {
  std::vector<std::string> beforeAlsa;
  for (int i = 0; i < SDL_GetNumAudioDrivers() && std::strcmp(SDL_GetAudioDriver(i), "alsa") != 0;
       ++i)
    beforeAlsa.push_back(SDL_GetAudioDriver(i));
  std::string expected;
  for (const std::string& name : beforeAlsa) expected += (expected.empty() ? "" : ",") + name;
  if (expected.empty()) expected = "dummy";

  struct Case {
    const char* device;  // AUDIODEV, the device SDL's ALSA driver opens
    bool opens;
  };
  for (const Case& c : {Case{"null", true}, Case{"hw:97,0", false}, Case{"no-such-pcm", false}}) {
    testing_support::ScopedEnv device("AUDIODEV", c.device);
    EXPECT_EQ(sound::DriversToTry(), c.opens ? "" : expected) << c.device;
  }
}

}  // namespace
