/*
 * Decides which of two places holds the configuration and prepares the directory for it. find
 * prefers the place beside the program and turns to the user's directory only when no file is
 * there and the directory is not writable. It creates nothing itself; makeDirectory has to run
 * before a file is written to the user's place.
 */
#include "base/configuration_location.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool usable(const char* value) {
    return value != nullptr && value[0] == '/';
}

// The directory without its trailing slashes ("/" becomes empty).
std::string withoutTrailingSlashes(std::string directory) {
    while (!directory.empty() && directory.back() == '/')
        directory.pop_back();
    return directory;
}

bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

ConfigurationLocation ConfigurationLocation::find(const ProgramPath& program,
                                                  const char* configHome, const char* home) {
    ConfigurationLocation beside{program.configurationFile(), program.directory, false};
    struct stat status {};
    // lstat does not follow links, so even a dangling link counts as a file that is there.
    if (::lstat(beside.file.c_str(), &status) == 0)
        return beside;
    // access fails on an empty path, so the current directory needs a name.
    const std::string programDirectory = program.directory.empty() ? "." : program.directory;
    if (::access(programDirectory.c_str(), W_OK) == 0)
        return beside;

    std::string base;
    if (usable(configHome))
        base = withoutTrailingSlashes(configHome);
    else if (usable(home))
        base = withoutTrailingSlashes(home) + "/.config";
    else
        return beside;
    // With base "/cfg" and program "elm" the file is "/cfg/elm/elm.CFG".
    ConfigurationLocation user;
    user.directory = base + "/" + program.baseName + "/";
    user.file = user.directory + program.baseName + ".CFG";
    user.inUserDirectory = true;
    return user;
}

ConfigurationLocation ConfigurationLocation::find(const ProgramPath& program) {
    return find(program, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool ConfigurationLocation::makeDirectory() const {
    if (!inUserDirectory)
        return true;
    // Every '/' after the first character ends one more level of the path.
    for (std::size_t slash = directory.find('/', 1); slash != std::string::npos;
         slash = directory.find('/', slash + 1)) {
        const std::string level = directory.substr(0, slash);
        // EEXIST also covers a level that is no directory; the final isDirectory check catches
        // that.
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return isDirectory(directory);
}
