#include "platform/terminal/tmux_colour.h"

namespace terminal {

// A Windows program cannot ask a tmux around it (one that shows Wine's console): its colours go
// as tmux maps them.
bool TmuxPassesTrueColour() { return false; }

}  // namespace terminal
