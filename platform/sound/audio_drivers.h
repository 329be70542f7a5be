#pragma once
#include <string>

namespace sound {

// The audio drivers SDL should try, as SDL_HINT_AUDIODRIVER lists them, or empty to leave the
// choice to SDL. Called before SDL starts its audio, and only when the user named no driver.
std::string DriversToTry();

}  // namespace sound
