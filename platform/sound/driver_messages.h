#pragma once

// The audio drivers' own messages kept off the terminal the program may draw on.
namespace sound {

// Keeps the audio driver's own complaints off standard error, which may be the very terminal the
// program draws on; the failures themselves still reach us through SDL. Called once SDL has
// started its audio.
void SilenceDriverMessages();

}  // namespace sound
