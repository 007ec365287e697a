#pragma once

#include "compose/script_entries.h"

#include <optional>
#include <string>

class SendDirectory;

// distrib.x held under its exclusive lock for one short step, which every copy of the program
// takes before it appends a line: what the script names is read under it, so that a file is
// not queued twice or removed while a line names it. The lock is not waited for; it goes when
// this does.
class LockedScript {
public:
    // With create, the script is opened for appending and made when it is missing; without, a
    // missing script stays missing and is held as naming nothing.
    LockedScript(const SendDirectory& directory, bool create);
    ~LockedScript();
    LockedScript(const LockedScript&) = delete;
    LockedScript& operator=(const LockedScript&) = delete;

    // False when it could not be opened (a link among the reasons) or someone else holds it.
    bool held() const { return held_; }
    // What it names now; nothing when it cannot be read.
    std::optional<ScriptEntries> entries() const;
    // Appends the line with one write; a piece of it that went in is taken out again, and false
    // is given. Only when held and opened with create.
    bool append(const std::string& line) const;

private:
    const SendDirectory& directory_;
    int fd_ = -1;
    bool held_ = false;
};
