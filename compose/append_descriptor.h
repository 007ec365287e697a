#pragma once

#include <string>

// Opens name in the directory (or a path, with AT_FDCWD) for writing at its end, creating it
// (mode 0666, narrowed by the umask) when it is missing: the descriptor, or -1. extraFlags are
// added to the open's flags (O_NOFOLLOW). A pipe that nobody reads fails at once instead of
// holding the program; writes to what was opened block as usual.
int openAppendDescriptor(int directory, const std::string& name, int extraFlags = 0);
