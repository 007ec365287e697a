/*
 * Builds a snapshot of the outgoing files. One SendDirectory serves the stamp, the script and the
 * file names; each matching name is opened, measured and joined with its recipients, and the sort
 * comes last. The stamp kept with the snapshot is later compared with a fresh one, so a caller can
 * ask for changes without reading the files again.
 */
#include "compose/outgoing_listing.h"

#include "compose/distribution_script.h"
#include "compose/outgoing_file.h"
#include "compose/script_entries.h"
#include "compose/send_directory.h"
#include "compose/subject_line.h"

#include <algorithm>
#include <unistd.h>

namespace {

// Shown for every file while distrib.x cannot be read.
constexpr const char* unknownRecipients = "?";

// Whole seconds and the rest in one integer, so that two changes within a second still differ: 2 s
// and 5 ns give 2000000005.
std::int64_t nanoseconds(const struct timespec& time) {
    constexpr std::int64_t perSecond = 1000000000;
    return static_cast<std::int64_t>(time.tv_sec) * perSecond + time.tv_nsec;
}

// The file as it is now; nothing when it is gone or no regular file.
std::optional<OutgoingEntry> entryOf(const SendDirectory& directory, const std::string& name) {
    // Type, time, size and subject all come from this one descriptor, so they describe the same
    // file even if the name is given to another meanwhile.
    const int fd = directory.openForReading(name);
    if (fd < 0)
        return std::nullopt;
    std::optional<OutgoingEntry> entry;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        entry = OutgoingEntry{name, nanoseconds(status.st_mtim), status.st_size,
                              SubjectLine::read(fd), std::nullopt};
    ::close(fd);
    return entry;
}

bool newerFirst(const OutgoingEntry& a, const OutgoingEntry& b) {
    if (a.modified != b.modified)
        return a.modified > b.modified;
    // Equal times fall back on the name, the higher number first, which keeps the order the same
    // from one reading to the next.
    return a.name > b.name;
}

} // namespace

OutgoingListing OutgoingListing::read() {
    return read(SendDirectory());
}

OutgoingListing OutgoingListing::read(const SendDirectory& directory) {
    OutgoingListing listing;
    // The look first: a change while this reads makes the listing outdated at once.
    listing.stamp_ = stampOf(directory);
    listing.directoryRead_ = directory.isOpen();
    const std::optional<ScriptEntries> script = ScriptEntries::read(directory);
    listing.scriptRead_ = script.has_value();
    for (const std::string& name : directory.fileNames()) {
        if (!isOutgoingFileName(name))
            continue;
        std::optional<OutgoingEntry> entry = entryOf(directory, name);
        // The file may have gone between the listing of names and its opening.
        if (!entry)
            continue;
        // Filling in the "?" makes sent() true. A file that no line names keeps its recipients
        // absent instead.
        if (!script)
            entry->recipients.emplace(unknownRecipients);
        else if (const std::string* recipients = script->recipientsOf(name))
            entry->recipients = *recipients;
        listing.entries_.push_back(std::move(*entry));
    }
    std::sort(listing.entries_.begin(), listing.entries_.end(), newerFirst);
    return listing;
}

bool OutgoingListing::outdated(const SendDirectory& directory) const {
    return stampOf(directory) != stamp_;
}

bool OutgoingListing::outdated() const {
    // Opens SENDPATH anew, so a directory put in the place of the old one shows by its inode.
    return outdated(SendDirectory());
}

OutgoingListing::Stamp OutgoingListing::stampOf(const SendDirectory& directory) {
    Stamp stamp;
    if (const std::optional<struct stat> found = directory.status(".")) {
        stamp.directoryFound = true;
        stamp.directoryChange = nanoseconds(found->st_mtim);
        stamp.directoryInode = found->st_ino;
    }
    // Looked at apart from the directory, whose own time does not change when a line is appended
    // to a file in it. The size also tells an append that leaves the time the same.
    if (const std::optional<struct stat> found = directory.status(distributionScriptName)) {
        stamp.scriptFound = true;
        stamp.scriptChange = nanoseconds(found->st_mtim);
        stamp.scriptInode = found->st_ino;
        stamp.scriptSize = found->st_size;
    }
    return stamp;
}
