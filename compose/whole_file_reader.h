#pragma once

#include <functional>
#include <string_view>

// Reads the file open at fd from its start to its end with pread, handing each piece read to
// `take` in order; false when a read fails. fd's offset does not move and fd stays open.
bool readWholeFile(int fd, const std::function<void(std::string_view)>& take);
