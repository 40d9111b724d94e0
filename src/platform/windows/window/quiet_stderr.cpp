// Windows' sound drivers write nothing to standard error: it stays as it is.
#include "platform/window/quiet_stderr.h"

int muteStandardError() { return -1; }

void restoreStandardError(int) {}
