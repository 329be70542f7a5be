#include "platform/sound/audio_drivers.h"

namespace sound {

// The browser has one audio driver.
std::string DriversToTry() { return {}; }

}  // namespace sound
