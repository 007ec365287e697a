#pragma once

#include "search/find_request.h"
#include "search/found_place.h"

#include <cstdint>
#include <memory>
#include <optional>

class TMessagesCollection;
class TProgram;
class TView;
struct CurrentMessage;

// Find and Find next for the mailbox window in front: the Find dialog, the search from the
// message after the window's current one, and what it found made the current message of all
// the mailbox's windows (the message window scrolls to a body's line and marks the text).
// Find next looks for the same text again, going on within the message where it was found
// last, as long as that is still the current one; with no text looked for yet it is Find.
class MailFinder {
public:
    explicit MailFinder(TProgram& application);

    void find(TView* front);
    void findNext(TView* front);

private:
    void search(const CurrentMessage& at, const std::optional<FoundPlace>& resume);
    void show(const CurrentMessage& at, const FoundPlace& place);

    // Where the last search found its text: the message by its place in the file, which a new
    // order or new mail leaves as it is.
    struct LastFound {
        std::weak_ptr<TMessagesCollection> mailbox;
        std::int64_t headerOffset;
        FoundPlace place;
    };

    TProgram& application_;
    std::optional<FindRequest> request_;
    std::optional<LastFound> last_;
};
