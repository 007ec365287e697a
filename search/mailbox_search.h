#pragma once

#include "mime/html_text.h"
#include "search/find_request.h"
#include "search/found_place.h"
#include "search/text_pattern.h"

#include <cstdint>
#include <memory>
#include <optional>

class BodyPass;
class TMessagesCollection;
class WorkerPool;

// One Find in a mailbox: from the message after the current one round to the current one,
// each message's header values before its body, the first match wins. What is quick is done
// at once on the caller's thread: going on within the current message after an earlier match,
// the header values of every message, the bodies of the next few messages. The bodies of the
// rest are left to a BodyPass on worker threads, which the caller waits for in steps.
class MailboxSearch {
public:
    // Bodies of up to this many messages after the current one are searched at once.
    static constexpr std::int32_t nearMessages = 64;

    MailboxSearch(const TMessagesCollection& mailbox, FindRequest request, TextCells cells);
    ~MailboxSearch();
    MailboxSearch(const MailboxSearch&) = delete;
    MailboxSearch& operator=(const MailboxSearch&) = delete;

    // Starts from message `current`; within it, after the place `resume` when given (where
    // the previous Find stopped). True when the answer is known already.
    bool start(std::int32_t current, const std::optional<FoundPlace>& resume);
    // True once the answer is known, waiting up to timeoutMs for it. Rethrows std::bad_alloc
    // from a worker.
    bool waitFor(int timeoutMs);
    // Stops the workers; afterwards the search has no result.
    void cancel();
    bool cancelled() const { return cancelled_; }
    // How far the bodies' pass has come, in bytes of the file.
    std::int64_t bytesDone() const;
    std::int64_t bytesTotal() const;
    // The first match, once the answer is known; nothing when there is none.
    std::optional<FoundPlace> result() const;

private:
    bool finish(std::optional<FoundPlace> place);

    const TMessagesCollection& mailbox_;
    FindRequest request_;
    TextPattern pattern_;
    TextCells cells_;
    std::unique_ptr<WorkerPool> pool_;
    std::unique_ptr<BodyPass> pass_;
    std::optional<FoundPlace> headerPlace_;
    std::optional<FoundPlace> found_;
    bool finished_ = false;
    bool cancelled_ = false;
};
