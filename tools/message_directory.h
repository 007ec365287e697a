#pragma once

#include <string>
#include <string_view>
#include <vector>

// The single-message files of a directory: for a Maildir (one with cur/ or new/) every file in
// cur/ and then in new/ whose name does not begin with '.', otherwise the directory's files
// whose names end in ".eml" in any letter case. Each folder in name order: a Maildir's names
// begin with the time of delivery. Only regular files (links followed) count; subfolders are
// not entered.
class MessageDirectory {
public:
    explicit MessageDirectory(std::string path);

    // A name of a single-message file outside a Maildir: something, then ".eml" in any letter
    // case.
    static bool isMessageFileName(std::string_view name);

    bool isMaildir() const { return maildir_; }
    // Full paths; false when a folder could not be read (errno's text in error).
    bool list(std::vector<std::string>& files, std::string& error) const;

private:
    std::string path_;
    bool maildir_ = false;
};
