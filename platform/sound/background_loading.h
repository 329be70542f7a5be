#pragma once

namespace sound {

// Whether the audio output may be opened and the sounds loaded on a thread of their own while
// start-up goes on. Not on Windows, whose audio is opened through COM, with objects that belong to
// the thread that made them, nor on the web page, which has no threads.
bool LoadsInBackground();

}  // namespace sound
