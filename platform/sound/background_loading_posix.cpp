#include "platform/sound/background_loading.h"

namespace sound {

bool LoadsInBackground() { return true; }

bool LoadsBeforeThePause() { return false; }

}  // namespace sound
