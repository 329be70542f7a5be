#pragma once

// The part of --help that names this platform's folders (where data files are found and records
// kept) and how the command line is reached there; a message id, translated where it is shown.
extern const char* const kPlacesHelp;
