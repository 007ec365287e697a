#pragma once

#include <cstddef>

// Writes every byte to fd, going on after an interrupted or short write; gives up on an error
// and then gives false. Only write(2) is called, so a signal handler may use it.
bool writeAll(int fd, const char* bytes, std::size_t length);
