#include "search/mailbox_search.h"

#include "mailbox/messages_collection.h"
#include "mailbox/worker_pool.h"
#include "search/body_pass.h"
#include "search/header_search.h"
#include "search/message_body_search.h"
#include "search/search_order.h"

#include <algorithm>

namespace {

// The lines of bodies searched at once before the rest is left to the workers.
constexpr std::int64_t nearLines = 20000;
// The workers help the caller from this many records on.
constexpr std::int32_t poolFrom = 16384;
constexpr unsigned maximumWorkers = 16;

unsigned searchWorkers() {
    const unsigned cores = WorkerPool::availableCores();
    // The caller's thread stays free for the screen; one worker at least does the bodies.
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, maximumWorkers);
}

} // namespace

MailboxSearch::MailboxSearch(const TMessagesCollection& mailbox, FindRequest request,
                             TextCells cells)
    : mailbox_(mailbox), request_(std::move(request)),
      pattern_(request_.text, request_.caseSensitive), cells_(cells) {}

MailboxSearch::~MailboxSearch() {
    // The pass's workers go before the pool.
    pass_.reset();
}

bool MailboxSearch::finish(std::optional<FoundPlace> place) {
    found_ = std::move(place);
    finished_ = true;
    return true;
}

bool MailboxSearch::start(std::int32_t current, const std::optional<FoundPlace>& resume) {
    const std::int32_t count = mailbox_.messageCount();
    if (count == 0 || pattern_.empty() || current < 0 || current >= count ||
        (!request_.inHeader() && !request_.body)) {
        return finish(std::nullopt);
    }
    MessageBodySearch bodies(mailbox_, pattern_, cells_);
    // Within the current message after the last match: the rest of its body.
    if (resume && request_.body && resume->index == current) {
        const std::int32_t line = resume->inBody ? resume->line : 0;
        const std::size_t from = resume->inBody ? resume->match.end : 0;
        if (auto place = bodies.find(current, line, from)) {
            return finish(place);
        }
    }
    const SearchOrder order(count, current);
    if (count >= poolFrom || request_.body) {
        pool_ = std::make_unique<WorkerPool>(searchWorkers());
    }
    std::int64_t headerDistance = 0;
    if (request_.inHeader()) {
        headerDistance =
            HeaderSearch(pattern_, request_).nearest(mailbox_.messages(), order, pool_.get());
        if (headerDistance > 0) {
            headerPlace_ = FoundPlace{order.indexAt(headerDistance), false, 0, {}};
        }
    }
    if (!request_.body) {
        return finish(headerPlace_);
    }
    // The next few bodies at once: a match there is nearer than anything else can be.
    const std::int64_t bound = headerDistance > 0 ? headerDistance : std::int64_t{count} + 1;
    std::int64_t lines = 0;
    std::int64_t d = 1;
    for (; d < bound && d <= nearMessages; ++d) {
        const std::int32_t index = order.indexAt(d);
        // A long body goes to the workers, where it can be cancelled.
        lines += mailbox_.messageAt(index).bodyLineCount();
        if (lines > nearLines) {
            break;
        }
        if (auto place = bodies.find(index)) {
            return finish(place);
        }
    }
    if (d >= bound) {
        return finish(headerPlace_);
    }
    pass_ = std::make_unique<BodyPass>(mailbox_, pattern_, cells_, order,
                                       headerDistance > 0 ? headerDistance : 0);
    pass_->start(*pool_);
    return false;
}

bool MailboxSearch::waitFor(int timeoutMs) {
    if (finished_) {
        return true;
    }
    if (!pass_->waitFor(timeoutMs)) {
        return false;
    }
    // A body's match lies nearer than the header's: the pass looked only there.
    std::optional<FoundPlace> place = pass_->result();
    return finish(place ? place : headerPlace_);
}

void MailboxSearch::cancel() {
    cancelled_ = true;
    if (pass_) {
        pass_->cancel();
    }
}

std::int64_t MailboxSearch::bytesDone() const {
    return pass_ ? pass_->bytesDone() : 0;
}

std::int64_t MailboxSearch::bytesTotal() const {
    return pass_ ? pass_->bytesTotal() : 0;
}

std::optional<FoundPlace> MailboxSearch::result() const {
    return cancelled_ ? std::nullopt : found_;
}
