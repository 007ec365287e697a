#include "mailbox/header_fields.h"

#include "base/address.h"
#include "base/text_helpers.h"
#include "mailbox/header_values.h"
#include "mailbox/message_date.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

const char* afterPrefix(const char* text, const char* prefix) {
    return text + std::strlen(prefix);
}

void takeSubject(HeaderValues& values, const char* value) {
    value = skipBlanks(value);
    if (keywordIndexOf(value, {"Re:", "RE:"}) >= 0) {
        value = skipBlanks(value + 3);
    }
    values.setText(HeaderText::subject, value);
}

void takePriority(HeaderValues& values, const char* value) {
    value = skipBlanks(value);
    if (keywordIndexOf(value, {"normal", "non-urgent"}) < 0) {
        values.markUrgent();
    }
}

void takeAddress(HeaderValues& values, HeaderText which, const char* value) {
    if (std::optional<std::string> address = resolveAddress(value)) {
        values.setText(which, *address);
    }
}

// The first row whose prefix matches decides; at most one row can match a text.
void recognizeField(HeaderValues& values, const char* text) {
    if (hasPrefix(text, "From:")) {
        if (!values.has(HeaderText::from)) {
            values.setText(HeaderText::from, skipBlanks(afterPrefix(text, "From:")));
        }
    } else if (hasPrefix(text, "Sender:")) {
        if (!values.has(HeaderText::sender)) {
            takeAddress(values, HeaderText::sender, afterPrefix(text, "Sender:"));
        }
    } else if (hasPrefix(text, "Reply-To:")) {
        if (!values.has(HeaderText::replyTo)) {
            takeAddress(values, HeaderText::replyTo, afterPrefix(text, "Reply-To:"));
        }
    } else if (hasPrefix(text, "Date: ")) {
        if (!values.has(HeaderText::dateText)) {
            values.setText(HeaderText::dateText, skipBlanks(afterPrefix(text, "Date: ")));
        }
    } else if (hasPrefix(text, "Content-Length: ")) {
        // The scan reads the body length itself.
    } else if (hasPrefix(text, "Expires:")) {
        if (dateBefore(parseDate(afterPrefix(text, "Expires:")), todayEnd())) {
            values.markExpired();
        }
    } else if (hasPrefix(text, "Priority:")) {
        takePriority(values, afterPrefix(text, "Priority:"));
    } else if (hasPrefix(text, "Subject:")) {
        if (!values.has(HeaderText::subject)) {
            takeSubject(values, afterPrefix(text, "Subject:"));
        }
    }
}

} // namespace

void recognizeHeaderField(HeaderValues& values, const char* headerText, const char* line) {
    recognizeField(values, headerText);
    // The date looks at physical lines only, and the last one wins.
    if (hasPrefix(line, "Date:")) {
        values.setDate(parseDate(afterPrefix(line, "Date:")));
    }
}
