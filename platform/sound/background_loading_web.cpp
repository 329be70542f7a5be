/*
 * Without threads, sound work precedes the pause and music waits.
 */
#include "platform/sound/background_loading.h"

namespace sound {

bool LoadsInBackground() { return false; }

bool LoadsBeforeThePause() { return true; }

bool MusicLoadsWhenFirstPlayed() { return true; }

}  // namespace sound
