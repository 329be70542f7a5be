#include "platform/sound/audio_drivers.h"

namespace sound {

// SDL's choice: each Windows driver it starts stops again at once.
std::string DriversToTry() { return {}; }

}  // namespace sound
