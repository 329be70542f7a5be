#include "platform/sound/driver_messages.h"

namespace sound {

// WASAPI and DirectSound report through SDL only: there is nothing to silence.
void SilenceDriverMessages() {}

}  // namespace sound
