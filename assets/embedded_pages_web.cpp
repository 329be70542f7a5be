// The page's files are in the module's own memory, which never shrinks.
#include "assets/embedded_pictures.h"

void ForgetEmbeddedPicture(int) {}
