#pragma once

// Whether tmux, where the program runs inside it, passes true colour on to the user's terminal.
namespace terminal {

// Inside tmux, true colour reaches the user's terminal only where tmux passes it on, and tmux
// alone knows: it lists "RGB" among the features of the client that shows us. Elsewhere tmux maps
// each colour to the 256-colour palette itself, by plain distance, which gives the pictures'
// dark golds pink specks that our own mapping avoids. A tmux that does not answer within half a
// second (or is too old to know the format) counts as one that does not pass it on.
bool TmuxPassesTrueColour();

}  // namespace terminal
