#include "mailbox/header_fields.h"

#include "app/text_helpers.h"
#include "compose/address.h"
#include "mailbox/message_date.h"
#include "mailbox/message_info.h"

#include <cstring>

namespace {

const char* afterPrefix(const char* text, const char* prefix) {
    return text + std::strlen(prefix);
}

void takeSubject(MessageInfo& info, const char* value) {
    value = skipBlanks(value);
    if (keywordIndexOf(value, {"Re:", "RE:"}) >= 0) {
        value = skipBlanks(value + 3);
    }
    info.subject = std::string(value);
}

void takePriority(MessageInfo& info, const char* value) {
    value = skipBlanks(value);
    if (keywordIndexOf(value, {"normal", "non-urgent"}) < 0) {
        info.urgent = true;
    }
}

// The first row whose prefix matches decides; at most one row can match a text.
void recognizeField(MessageInfo& info, const char* text) {
    if (hasPrefix(text, "From:")) {
        if (!info.from) {
            info.from = std::string(skipBlanks(afterPrefix(text, "From:")));
        }
    } else if (hasPrefix(text, "Sender:")) {
        if (!info.sender) {
            info.sender = resolveAddress(afterPrefix(text, "Sender:"));
        }
    } else if (hasPrefix(text, "Reply-To:")) {
        if (!info.replyTo) {
            info.replyTo = resolveAddress(afterPrefix(text, "Reply-To:"));
        }
    } else if (hasPrefix(text, "Date: ")) {
        if (!info.dateText) {
            info.dateText = std::string(skipBlanks(afterPrefix(text, "Date: ")));
        }
    } else if (hasPrefix(text, "Content-Length: ")) {
        // The scan reads the body length itself.
    } else if (hasPrefix(text, "Expires:")) {
        if (dateBefore(parseDate(afterPrefix(text, "Expires:")), todayEnd())) {
            info.expired = true;
        }
    } else if (hasPrefix(text, "Priority:")) {
        takePriority(info, afterPrefix(text, "Priority:"));
    } else if (hasPrefix(text, "Subject:")) {
        if (!info.subject) {
            takeSubject(info, afterPrefix(text, "Subject:"));
        }
    }
}

} // namespace

void recognizeHeaderField(MessageInfo& info, const char* headerText, const char* line) {
    recognizeField(info, headerText);
    // The date looks at physical lines only, and the last one wins.
    if (hasPrefix(line, "Date:")) {
        info.date = parseDate(afterPrefix(line, "Date:"));
    }
}
