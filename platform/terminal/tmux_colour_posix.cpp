/*
 * Asks tmux for the client's feature list and searches its comma-separated names for RGB.
 */
#include <chrono>
#include <string>

#include "platform/terminal/program_output.h"
#include "platform/terminal/tmux_colour.h"

namespace terminal {

bool TmuxPassesTrueColour() {
  std::string features = ProgramOutput({"tmux", "display-message", "-p", "#{client_termfeatures}"},
                                       std::chrono::milliseconds(500));
  while (!features.empty() && (features.back() == '\n' || features.back() == '\r'))
    features.pop_back();
  // An empty answer passes once, matches nothing and ends the loop, since start becomes size + 1.
  for (size_t start = 0; start <= features.size();) {
    size_t end = features.find(',', start);
    if (end == std::string::npos) end = features.size();
    // The whole name is compared, so a longer one containing RGB does not match.
    if (features.compare(start, end - start, "RGB") == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace terminal
