#include "platform/signals/signals.h"

namespace signals {

// A page receives no signals and forks nothing: it ends when its tab closes, and then nothing
// outside it is left to put back (each save has already reached the browser's storage).
void EndOnSignals() {}

}  // namespace signals
