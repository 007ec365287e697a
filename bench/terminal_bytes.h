#pragma once

#include "tv/point.h"

#include <string>
#include <vector>

// The bytes that keys make the program send to a terminal: the real application with the
// curses platform on a pseudo-terminal of its own, a mailbox open in its two windows, and the
// keys typed as a terminal sends them. The once-a-second wake's few bytes are counted too.
//
// The mean bytes per key of typing `key` count times after `setup`, on a terminal of the given
// size and type; -1 when the program could not run there.
double terminalBytesPerKey(const std::string& mailbox, TPoint size, const char* term,
                           const std::vector<std::string>& setup, const std::string& key,
                           int count);
