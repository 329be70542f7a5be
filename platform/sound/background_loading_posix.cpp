/*
 * Lets sound start-up run on its own thread, music included.
 */
#include "platform/sound/background_loading.h"

namespace sound {

bool LoadsInBackground() { return true; }

bool LoadsBeforeThePause() { return false; }

bool MusicLoadsWhenFirstPlayed() { return false; }

}  // namespace sound
