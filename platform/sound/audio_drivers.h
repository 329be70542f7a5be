#pragma once
#include <string>

// Which of SDL's audio drivers to try first, where the platform knows better than SDL's own order.
namespace sound {

// The audio drivers SDL should try, as SDL_HINT_AUDIODRIVER lists them, or empty to leave the
// choice to SDL. Called before SDL starts its audio, and only when the user named no driver.
std::string DriversToTry();

}  // namespace sound
