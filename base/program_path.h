#pragma once

#include <string>
#include <string_view>

// A program's path taken apart the way the configuration file name is built from it.
struct ProgramPath {
    // Everything up to and including the last '/', or empty when there is none.
    std::string directory;
    // The file name before its last '.' (the whole name when it has no '.').
    std::string baseName;
    // What follows the last '.' of the file name, without the dot.
    std::string extension;

    static ProgramPath split(std::string_view path);

    // The configuration file beside the program: directory + base name + ".CFG".
    std::string configurationFile() const;
};

// The running program's own file, with links resolved: /proc/self/exe on Linux,
// _NSGetExecutablePath on macOS, the name the program was started by as a last resort.
std::string executablePath();

// The file that a command line's argument 0 names: a name with a '/' is taken as a path,
// one without is looked up in searchPath (':'-separated) like the shell does. Links are
// resolved where the file exists; otherwise the argument comes back as given.
std::string resolveArgumentZero(const char* argumentZero, const char* searchPath);
