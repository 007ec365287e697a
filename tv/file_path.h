#pragma once

#include <string>
#include <string_view>

// Path helpers of the file dialog. Paths are absolute, '/'-separated and built lexically:
// "." and ".." are resolved by name, as typed, without following links.

// The process's current directory ("/" when it cannot be told).
std::string currentDirectory();

// `name` taken relative to `base` (unless it is absolute), with "." and ".." resolved, double
// slashes merged and no trailing slash except for the root itself.
std::string expandPath(std::string_view base, std::string_view name);

// `name` in `directory`, with one '/' between them.
std::string joinPath(std::string_view directory, std::string_view name);

// True when the path names an existing directory (links followed).
bool isDirectoryPath(const std::string& path);

// The parts of a path: everything up to and including the last '/', and the rest.
std::string_view directoryPart(std::string_view path);
std::string_view fileNamePart(std::string_view path);
// The extension of a file name: from its last '.' on (with the dot), empty when it has none.
std::string_view extensionPart(std::string_view fileName);

// The full name the file dialog gives for what was typed: blanks trimmed, taken relative to
// `directory`, made absolute, and completed from `wildcard` when it is not a directory:
// nothing or a directory with '/' gets the whole wildcard, a name without extension gets the
// wildcard's extension (with '*' and '?' taken out unless the name itself is wild, and no lone
// dot left behind). A result that would not fit PATH_MAX is given as an empty text.
std::string completeFileName(std::string_view directory, std::string_view typed,
                             std::string_view wildcard);
