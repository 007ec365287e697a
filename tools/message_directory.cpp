/*
 * Decides once, in the constructor, whether a path is a Maildir, and list() then picks folders and
 * a name test accordingly. namesIn() does the reading for both kinds and appends to the caller's
 * list, so what was already there stays.
 */
#include "tools/message_directory.h"

#include "tools/ascii_case.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>

namespace {

bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The names in folder that pass wanted, in name order.
bool namesIn(const std::string& folder, bool (*wanted)(std::string_view),
             std::vector<std::string>& files, std::string& error) {
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        const std::string path = folder + "/" + name;
        // The name is tested first, which spares a stat() for names that are not wanted.
        if (wanted(name) && isRegularFile(path))
            found.push_back(path);
    }
    ::closedir(directory);
    // Sorted before it is appended, as readdir() promises no order; cur/ thus stays ahead of new/.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

bool isMaildirMessage(std::string_view name) {
    // Leaves out "." and ".." as well.
    return !name.empty() && name[0] != '.';
}

} // namespace

bool MessageDirectory::isMessageFileName(std::string_view name) {
    constexpr std::string_view extension = ".eml";
    // A bare ".eml" is refused, and the size test keeps the subtraction from wrapping.
    return name.size() > extension.size() &&
           equalsIgnoringAsciiCase(name.substr(name.size() - extension.size()), extension);
}

MessageDirectory::MessageDirectory(std::string path) : path_(std::move(path)) {
    // "box//" becomes "box", but "/" stays.
    while (path_.size() > 1 && path_.back() == '/')
        path_.pop_back();
    maildir_ = isDirectory(path_ + "/cur") || isDirectory(path_ + "/new");
}

bool MessageDirectory::list(std::vector<std::string>& files, std::string& error) const {
    if (!maildir_)
        return namesIn(path_, isMessageFileName, files, error);
    bool allRead = true;
    for (const char* folder : {"/cur", "/new"}) {
        if (isDirectory(path_ + folder))
            allRead = namesIn(path_ + folder, isMaildirMessage, files, error) && allRead;
    }
    return allRead;
}
