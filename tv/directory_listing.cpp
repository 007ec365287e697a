/*
 * Reads a directory into two lists, files and subdirectories, sorts each in the same order and
 * joins them, so the grouping does not depend on the comparison. The ".." entry goes on last,
 * after the sorting, to keep its place. Errors are not reported: a failed opendir() skips the
 * loop, and a failed examine() skips one entry.
 */
#include "tv/directory_listing.h"

#include "tv/file_path.h"
#include "tv/wildcard.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

struct DirCloser {
    // unique_ptr calls this only for a non-null pointer, so a failed opendir() never leads to
    // closedir().
    void operator()(DIR* dir) const { closedir(dir); }
};

bool isRoot(const std::string& directory) {
    // all_of is true for an empty string, hence the extra test; "//" counts as the root too.
    return std::all_of(directory.begin(), directory.end(), [](char c) { return c == '/'; }) &&
           !directory.empty();
}

// Links are followed, so a link to a directory is entered like one; a dangling link is
// still shown as the file it names.
bool examine(const std::string& path, struct stat& info) {
    return stat(path.c_str(), &info) == 0 || lstat(path.c_str(), &info) == 0;
}

TFileEntry makeEntry(const char* name, const struct stat& info) {
    TFileEntry entry;
    entry.name = name;
    entry.isDirectory = S_ISDIR(info.st_mode);
    entry.size = entry.isDirectory ? 0 : static_cast<std::int64_t>(info.st_size);
    entry.modified = info.st_mtime;
    return entry;
}

bool entryLess(const TFileEntry& a, const TFileEntry& b) {
    return fileNameLess(a.name, b.name);
}

} // namespace

bool fileNameLess(std::string_view a, std::string_view b) {
    const auto foldedLess = [](std::string_view x, std::string_view y) {
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                            [](char p, char q) {
                                                return foldCase(static_cast<unsigned char>(p)) <
                                                       foldCase(static_cast<unsigned char>(q));
                                            });
    };
    // The folded order decides unless neither name is less. "README" and "readme" fold alike, so
    // the bytes decide and "README" comes first, as R is 0x52 and r is 0x72.
    if (foldedLess(a, b) || foldedLess(b, a)) {
        return foldedLess(a, b);
    }
    // Names equal but for case keep a fixed order.
    return a < b;
}

std::vector<TFileEntry> readDirectory(const std::string& directory, std::string_view wildcard) {
    std::vector<TFileEntry> files;
    std::vector<TFileEntry> directories;
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (dir) {
        while (const dirent* item = readdir(dir.get())) {
            // Also drops the directory's own "." and "..", so the ".." added at the end is the
            // only one.
            if (item->d_name[0] == '.') {
                continue;
            }
            struct stat info {};
            if (!examine(joinPath(directory, item->d_name), info)) {
                continue;
            }
            TFileEntry entry = makeEntry(item->d_name, info);
            if (entry.isDirectory) {
                directories.push_back(std::move(entry));
            } else if (wildcardMatch(wildcard, entry.name)) {
                files.push_back(std::move(entry));
            }
        }
    }
    std::sort(files.begin(), files.end(), entryLess);
    std::sort(directories.begin(), directories.end(), entryLess);
    files.insert(files.end(), std::make_move_iterator(directories.begin()),
                 std::make_move_iterator(directories.end()));
    if (!isRoot(directory)) {
        TFileEntry parent;
        parent.name = "..";
        parent.isDirectory = true;
        struct stat info {};
        // When the parent cannot be examined, its entry is still added, with the modified field as
        // TFileEntry leaves it.
        if (examine(joinPath(directory, ".."), info)) {
            parent.modified = info.st_mtime;
        }
        files.push_back(std::move(parent));
    }
    return files;
}

bool canListDirectory(const std::string& directory) {
    // Only the success of opening counts; the temporary closes the directory again at once.
    return std::unique_ptr<DIR, DirCloser>(opendir(directory.c_str())) != nullptr;
}
