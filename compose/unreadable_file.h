#pragma once

#include <string>

// Says that a file of the send directory could not be read: an error box with its full path.
void reportUnreadableFile(const std::string& fullPath);
