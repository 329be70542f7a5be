#pragma once

// Where the sound engine's start-up work runs: on a thread of its own, or at once before the pause.
namespace sound {

// Whether the audio output may be opened and the sounds loaded on a thread of their own while
// start-up goes on. Not on Windows, whose audio is opened through COM, with objects that belong to
// the thread that made them, nor on the web page, which has no threads.
bool LoadsInBackground();

// Where it may not: whether that work is done at once, before start-up's pause, which then waits
// only what is left of its time, rather than at its own steps after the pause. On the web page,
// where the pause would otherwise come on top of it (the browser takes 50 ms and more to open its
// audio); not on Windows, which keeps the steps' order.
bool LoadsBeforeThePause();

// Whether the music is loaded only where it is first played (after the splash) rather than with
// the other sounds at start-up, its result reported there. On the web page, whose music arrives
// while the splash shows (a slow network would otherwise hold the splash back for it).
bool MusicLoadsWhenFirstPlayed();

}  // namespace sound
