/*
 * Brings a list's order up to date after records were appended behind those already ordered. A
 * small addition is sorted by itself and merged with the old order; a large one, or a list with no
 * earlier records, goes to sortMessages.
 */
#include "mailbox/message_merge.h"

#include "mailbox/message_list.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// More new records than this share of the others are sorted with them: the sort spreads over
// the workers, a merge would compare one by one.
constexpr std::int32_t mergeUpToShare = 8;

} // namespace

void mergeNewMessages(MessageList& messages, std::int32_t firstNew, WorkerPool* pool,
                      MessageOrder order) {
    const std::int32_t count = messages.size();
    if (firstNew >= count) {
        return;
    }
    // With 800 older records, 100 new ones are still merged and 101 cause a full sort.
    if (firstNew == 0 || count - firstNew > firstNew / mergeUpToShare) {
        sortMessages(messages, pool, order);
        return;
    }
    const auto before = [&messages, order](std::uint32_t a, std::uint32_t b) {
        return compareMessages(messages.inFileOrder(a), messages.inFileOrder(b), order) < 0;
    };
    std::vector<std::uint32_t> added(static_cast<std::size_t>(count - firstNew));
    std::iota(added.begin(), added.end(), static_cast<std::uint32_t>(firstNew));
    std::sort(added.begin(), added.end(), before);
    std::vector<std::uint32_t> kept = messages.order();
    // An empty order stands for file order, so the positions 0 to firstNew - 1 are written out for
    // the merge.
    if (kept.empty()) {
        kept.resize(static_cast<std::size_t>(firstNew));
        std::iota(kept.begin(), kept.end(), 0u);
    }
    std::vector<std::uint32_t> merged;
    merged.reserve(static_cast<std::size_t>(count));
    std::merge(kept.begin(), kept.end(), added.begin(), added.end(), std::back_inserter(merged),
               before);
    // Everything that allocates is done by now, so an exception above leaves the old order in
    // place.
    messages.setOrder(std::move(merged));
}
