#include "tools/message_directory.h"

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

bool endsInEml(const std::string& name) {
    if (name.size() <= 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return tail == ".eml";
}

// The names in folder that pass wanted, in name order.
bool namesIn(const std::string& folder, bool (*wanted)(const std::string&),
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
        if (wanted(name) && isRegularFile(path))
            found.push_back(path);
    }
    ::closedir(directory);
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

bool isMaildirMessage(const std::string& name) {
    return !name.empty() && name[0] != '.';
}

} // namespace

MessageDirectory::MessageDirectory(std::string path) : path_(std::move(path)) {
    while (path_.size() > 1 && path_.back() == '/')
        path_.pop_back();
    maildir_ = isDirectory(path_ + "/cur") || isDirectory(path_ + "/new");
}

bool MessageDirectory::list(std::vector<std::string>& files, std::string& error) const {
    if (!maildir_)
        return namesIn(path_, endsInEml, files, error);
    bool allRead = true;
    for (const char* folder : {"/cur", "/new"}) {
        if (isDirectory(path_ + folder))
            allRead = namesIn(path_ + folder, isMaildirMessage, files, error) && allRead;
    }
    return allRead;
}
