#pragma once

#include <string>

// Opens path for writing at its end, creating it (mode 0666, narrowed by the umask) when it is
// missing: the descriptor, or -1. A pipe that nobody reads fails at once instead of holding
// the program; writes to what was opened block as usual.
int openAppendDescriptor(const std::string& path);
