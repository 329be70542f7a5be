#pragma once
#include <SDL.h>

#include <vector>

// Where the window presenter's window takes its room, shows its surface and waits for events:
// through SDL's window on a desktop (window_surface.cpp); on the web page, the page's canvas,
// reached directly where SDL's own way costs a yield to the browser (window_surface_web.cpp).
namespace window {

// The part of `display` that a window may take, in the pixels windows are sized in: the display
// less its task bars; on the page, the browser window's inner size (less a phone's keyboard) in
// the device's pixels. False when it is not known.
bool UsableArea(int display, SDL_Rect* area);

// Whether the window always takes the largest scale that the usable area holds, whatever the
// console's size: the page's canvas, which nobody resizes but the page. A desktop window keeps the
// scale its user gave it, as far as it fits.
bool ScaleFitsUsableArea();

// Whether the window's pixels are still those last put on it when it reports being shown: the
// page's canvas, whose "shown" answers the program's own showing of it (after its first frame
// was drawn whole) or its tab coming back into view, and which keeps its pixels meanwhile. A
// desktop window is drawn anew when it is shown.
bool ShowingKeepsPixels();

// Tells where the text being typed goes (the cursor's cell, in the window's pixels): the input
// method shows its candidate box there, and on the page a phone keyboard its caret. `answering`:
// the program shows its cursor and waits for typed answers (the page raises a phone's keyboard
// only then; a mouse screen's tap raises none).
void PlaceTextInput(SDL_Window* window, const SDL_Rect& cell, bool answering);

// Waits at most `ms` milliseconds (1 or more) for an event, as SDL_WaitEventTimeout does: true
// with the event taken. On the web page SDL would look for one each millisecond, every look a
// yield to the browser that takes longer than that; there the page yields once, for at most 10 ms,
// and then takes what came.
bool WaitEventTimeout(SDL_Event* event, int ms);

// Puts `rects` of the window's surface on screen, the whole surface when there are none, as
// SDL_UpdateWindowSurfaceRects does. On the web page SDL would copy the whole surface to the
// canvas and yield to the browser (4 ms and more) at every frame; there the rectangles go straight
// to the canvas, which the browser shows at the program's next wait.
void ShowSurface(SDL_Window* window, SDL_Surface* surface, const std::vector<SDL_Rect>& rects);

}  // namespace window
