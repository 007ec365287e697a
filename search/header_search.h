#pragma once

#include "search/find_request.h"
#include "search/search_order.h"
#include "search/text_pattern.h"

#include <cstdint>

class MessageInfo;
class MessageList;
class WorkerPool;

// Find in the header values that the windows show: the Sender: address and the From: value,
// the subject, or both, of every message of a mailbox. The records lie in memory, so the
// whole mailbox is looked at in one pass over them in file order, shared out among a pool's
// workers.
class HeaderSearch {
public:
    HeaderSearch(const TextPattern& pattern, const FindRequest& request);

    bool matches(const MessageInfo& info) const;
    // The smallest distance in `order` of a message whose values hold the text; 0 when none
    // does or no header value is asked for.
    std::int64_t nearest(const MessageList& messages, const SearchOrder& order,
                         WorkerPool* pool) const;

private:
    bool holds(std::optional<std::string_view> text) const;

    const TextPattern& pattern_;
    bool sendersAndFrom_;
    bool subject_;
};
