/*
 * Tests the header values of every record against the pattern and returns only the smallest
 * distance, not the record itself. The list is cut into slices in file order, each slice finds its
 * own nearest match, and the slices meet in one atomic minimum. With no pool the same slices run
 * one after another on the caller's thread.
 */
#include "search/header_search.h"

#include "mailbox/message_info.h"
#include "mailbox/message_list.h"
#include "mailbox/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Records a worker looks at in one go.
constexpr std::size_t sliceRecords = 16384;

} // namespace

HeaderSearch::HeaderSearch(const TextPattern& pattern, const FindRequest& request)
    : pattern_(pattern), sendersAndFrom_(request.sendersAndFrom), subject_(request.subject) {}

bool HeaderSearch::holds(std::optional<std::string_view> text) const {
    if (!text || text->empty()) {
        return false;
    }
    // Most values hold no place where the text could begin: one vector pass tells.
    const char* end = text->data() + text->size();
    // next() returns end when it finds no candidate; only a value with one pays for findIn.
    if (pattern_.starts().next(text->data(), end) == end) {
        return false;
    }
    return pattern_.findIn(*text).has_value();
}

bool HeaderSearch::matches(const MessageInfo& info) const {
    if (sendersAndFrom_ && (holds(info.shownSender()) || holds(info.shownFrom()))) {
        return true;
    }
    // As the overview and the strip show them: encoded words decoded.
    return subject_ && holds(info.shownSubject());
}

std::int64_t HeaderSearch::nearest(const MessageList& messages, const SearchOrder& order,
                                   WorkerPool* pool) const {
    const auto count = static_cast<std::size_t>(messages.size());
    if ((!sendersAndFrom_ && !subject_) || count == 0 || pattern_.empty()) {
        return 0;
    }
    // Each record's index in the order, by its place in the file.
    std::vector<std::int32_t> indexAt(count);
    for (std::int32_t i = 0; i < messages.size(); ++i) {
        indexAt[messages.positionOf(i)] = i;
    }
    std::atomic<std::int64_t> best{0};
    // Rounded up so that a partial slice counts: 40000 records make 3 slices, the last with 7232.
    const std::size_t slices = (count + sliceRecords - 1) / sliceRecords;
    auto searchSlice = [&](std::size_t slice, unsigned) {
        std::int64_t nearest = 0;
        const std::size_t end = std::min(count, (slice + 1) * sliceRecords);
        for (std::size_t p = slice * sliceRecords; p < end; ++p) {
            if (!matches(messages.inFileOrder(static_cast<std::uint32_t>(p)))) {
                continue;
            }
            const std::int64_t d = order.distance(indexAt[p]);
            // 0 means no match yet, so min alone would keep it for good.
            nearest = nearest == 0 ? d : std::min(nearest, d);
        }
        if (nearest == 0) {
            return;
        }
        std::int64_t seen = best.load();
        // A failed exchange reloads seen, so the loop ends as soon as another worker has stored a
        // distance as small or smaller.
        while ((seen == 0 || nearest < seen) && !best.compare_exchange_weak(seen, nearest)) {
        }
    };
    if (pool != nullptr) {
        pool->forEach(slices, searchSlice);
    } else {
        for (std::size_t slice = 0; slice < slices; ++slice) {
            searchSlice(slice, 0);
        }
    }
    return best.load();
}
