/*
 * Finds the running program's file and splits its path into the parts that name the configuration
 * file. executablePath asks the system first and falls back to the name the program was started
 * by, which resolveArgumentZero looks up in PATH. When every way fails the result is a bare name
 * or empty, so split yields an empty directory and configurationFile a path relative to the
 * current one.
 */
#include "base/program_path.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

// "/opt/mail/elm.v2.bin" gives "/opt/mail/", "elm.v2" and "bin". The dot is sought only after the
// last '/', so dots in directory names do not matter.
ProgramPath ProgramPath::split(std::string_view path) {
    ProgramPath parts;
    const std::size_t slash = path.rfind('/');
    std::string_view name = path;
    if (slash != std::string_view::npos) {
        parts.directory = std::string(path.substr(0, slash + 1));
        name = path.substr(slash + 1);
    }
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        parts.baseName = std::string(name);
    } else {
        parts.baseName = std::string(name.substr(0, dot));
        parts.extension = std::string(name.substr(dot + 1));
    }
    return parts;
}

std::string ProgramPath::configurationFile() const {
    return directory + baseName + ".CFG";
}

namespace {

std::string realPathOr(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

// The regular-file test is needed because X_OK also succeeds on a directory that may be searched.
bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string fromSystem() {
#if defined(__linux__)
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator and cuts silently, so the length is passed on explicitly and a
    // completely filled buffer is treated as cut.
    if (length > 0 && static_cast<std::size_t>(length) < buffer.size())
        return std::string(buffer.data(), static_cast<std::size_t>(length));
#elif defined(__APPLE__)
    uint32_t size = 0;
    // This first call only stores the needed size.
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1);
    if (_NSGetExecutablePath(buffer.data(), &size) == 0)
        return realPathOr(buffer.data());
#endif
    return {};
}

const char* startedAs() {
#if defined(__GLIBC__)
    return program_invocation_name;
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    return getprogname();
#else
    return nullptr;
#endif
}

} // namespace

std::string executablePath() {
    std::string path = fromSystem();
    if (!path.empty())
        return path;
    return resolveArgumentZero(startedAs(), std::getenv("PATH"));
}

std::string resolveArgumentZero(const char* argumentZero, const char* searchPath) {
    if (argumentZero == nullptr || *argumentZero == '\0')
        return {};
    const std::string name = argumentZero;
    if (name.find('/') != std::string::npos)
        return realPathOr(name);
    if (searchPath == nullptr)
        return name;
    const std::string_view directories = searchPath;
    std::size_t begin = 0;
    // "<=" lets an empty entry after a final ':' count: for "/bin:" begin reaches 5, the size, and
    // the current directory is tried before begin becomes 6.
    while (begin <= directories.size()) {
        std::size_t end = directories.find(':', begin);
        if (end == std::string_view::npos)
            end = directories.size();
        const std::string_view entry = directories.substr(begin, end - begin);
        // An empty entry means the current directory, as in the shell's search.
        std::string candidate(entry.empty() ? std::string_view(".") : entry);
        candidate += '/';
        candidate += name;
        if (isExecutableFile(candidate))
            return realPathOr(candidate);
        begin = end + 1;
    }
    return name;
}
