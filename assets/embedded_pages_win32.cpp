// Windows keeps the executable's pages as its working-set manager decides.
#include "assets/embedded_pictures.h"

void ForgetEmbeddedPicture(int) {}
