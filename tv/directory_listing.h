#pragma once

#include "tv/file_entry.h"

#include <string>
#include <string_view>
#include <vector>

// The entries of one directory as the file dialog lists them: the files whose names match the
// wildcard, A-Z, then every subdirectory, A-Z, then ".." unless the directory is the root.
// Names starting with "." are hidden. A directory that cannot be read gives only "..", an
// entry that vanished or cannot be examined is left out; nothing here fails.
std::vector<TFileEntry> readDirectory(const std::string& directory, std::string_view wildcard);

// True when `directory` is a directory whose entries can be read.
bool canListDirectory(const std::string& directory);

// The order of the list: letters compared without regard to case, ties by the bytes.
bool fileNameLess(std::string_view a, std::string_view b);
