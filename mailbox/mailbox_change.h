#pragma once

#include <cstdint>
#include <vector>

// What became of an opened mailbox when its file was looked at again, and what the collection
// needs to tell its views where the messages they showed went (TMessagesCollection::indexAfter).
class MailboxChange {
public:
    enum class Kind {
        none,     // the file is as it was read
        grew,     // the file grew: its new messages joined at their places in the order
        readAnew, // the file shrank, was replaced or changed at the same size: read again
        gone,     // the file is gone or holds no message any more; the collection is as it was
    };

    Kind kind() const { return kind_; }
    // How many more messages there are than before (grew).
    std::int32_t newMessages() const { return newMessages_; }

private:
    friend class TMessagesCollection;

    Kind kind_ = Kind::none;
    std::int32_t newMessages_ = 0;
    // The order before, as positions in file order (empty: the file order itself).
    std::vector<std::uint32_t> previousOrder_;
    std::int32_t previousCount_ = 0;
    // Records before this position in file order were kept as they were.
    std::int32_t keptCount_ = 0;
    // Where the message lay that the end of the file had cut short and that was read again;
    // negative when there was none.
    std::int64_t readAgainOffset_ = -1;
};
