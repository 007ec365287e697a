#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SendDirectory;

// One of the user's outgoing files in the send directory.
struct OutgoingEntry {
    std::string name;
    // The modification time, in nanoseconds since the epoch.
    std::int64_t modified = 0;
    std::int64_t size = 0;
    // From its first line (SubjectLine).
    std::string subject;
    // Those of the distrib.x line that names it; absent when none does: not sent.
    std::optional<std::string> recipients;

    bool sent() const { return recipients.has_value(); }
};

// The user's outgoing files (isOutgoingFileName) as the send directory holds them now, newest
// first, and how distrib.x names them. Every file is reached through SendDirectory, so that
// only regular files of such a name are listed and none through a link.
class OutgoingListing {
public:
    // Reads the SENDPATH directory now.
    static OutgoingListing read();
    static OutgoingListing read(const SendDirectory& directory);

    const std::vector<OutgoingEntry>& entries() const { return entries_; }
    // False when the directory could not be listed.
    bool directoryRead() const { return directoryRead_; }
    // False when distrib.x is there but could not be read: no file is then known to be unsent,
    // and all are shown as the transport's.
    bool scriptRead() const { return scriptRead_; }
    // Whether the directory or distrib.x changed since this was read: a file made, removed or
    // renamed, or a line added (one look at each).
    bool outdated(const SendDirectory& directory) const;
    bool outdated() const;

private:
    // What a look at the directory and at its script sees.
    struct Stamp {
        bool directoryFound = false;
        std::int64_t directoryChange = 0;
        std::uint64_t directoryInode = 0;
        bool scriptFound = false;
        std::int64_t scriptChange = 0;
        std::uint64_t scriptInode = 0;
        std::int64_t scriptSize = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const SendDirectory& directory);

    std::vector<OutgoingEntry> entries_;
    Stamp stamp_;
    bool directoryRead_ = false;
    bool scriptRead_ = false;
};
