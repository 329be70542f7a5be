/*
 * Supplies the folder section of --help as an untranslated id; including the header first gives
 * the const pointer external linkage, which it would otherwise lack.
 */
#include "app/help_places.h"
#include "platform/messages/messages.h"

const char* const kPlacesHelp =
    N_("Data files (BGM.mp3, keymove.wav, keydown.wav, menuinfo.dat) are taken from the working\n"
       "folder, else from the folder installed with the program.\n"
       "Records (UserInfo.dat, code page 949) are kept in the working folder when it holds\n"
       "UserInfo.dat or any data file, else in $XDG_DATA_HOME/tarvelin (by default\n"
       "~/.local/share/tarvelin); headless runs keep them in the working folder.\n");
