#include "platform/sound/driver_messages.h"

namespace sound {

// The browser's audio writes nothing to standard error of its own.
void SilenceDriverMessages() {}

}  // namespace sound
