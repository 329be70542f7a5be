#include "app/data_files_notice.h"

// A terminal, a log or a desktop's journal shows standard error, which names each missing file
// with the folders searched.
void TellMissingDataFiles() {}
