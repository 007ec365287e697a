#include "mailbox/header_fields.h"

#include "base/address.h"
#include "base/text_helpers.h"
#include "mailbox/header_values.h"
#include "mailbox/message_date.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

// The fields that the recognition looks at. Their names are matched without regard to letter
// case, as mail's rules say; "Date: " and "Content-Length: " need their blank, as before.
enum class Field {
    other,
    from,
    sender,
    replyTo,
    dateText,
    contentLength,
    expires,
    priority,
    subject,
    mime,
};

struct FieldName {
    std::string_view name; // in small letters, as hasPrefixIgnoringCase wants it
    Field field;
};

constexpr FieldName fieldNames[] = {
    {"from:", Field::from},
    {"sender:", Field::sender},
    {"reply-to:", Field::replyTo},
    {"date: ", Field::dateText},
    {"content-length: ", Field::contentLength},
    {"expires:", Field::expires},
    {"priority:", Field::priority},
    {"subject:", Field::subject},
    {"mime-version:", Field::mime},
    {"content-type:", Field::mime},
    {"content-transfer-encoding:", Field::mime},
};

char smallLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The field whose name begins the text, and where its value starts. Every header line comes
// here, most of them of other fields: the first letter rules out nearly all names at once.
Field fieldOf(std::string_view text, const char*& value) {
    if (text.empty()) {
        return Field::other;
    }
    const char first = smallLetter(text[0]);
    for (const FieldName& f : fieldNames) {
        if (f.name[0] == first && hasPrefixIgnoringCase(text, f.name)) {
            value = text.data() + f.name.size();
            return f.field;
        }
    }
    return Field::other;
}

void takeSubject(HeaderValues& values, const char* value) {
    value = skipBlanks(value);
    if (keywordIndexOf(value, {"Re:", "RE:"}) >= 0) {
        value = skipBlanks(value + 3);
    }
    values.setFieldText(HeaderText::subject, value);
}

void takePriority(HeaderValues& values, const char* value) {
    value = skipBlanks(value);
    // Any value that matches neither keyword marks the message urgent, and no later line takes the
    // mark back here.
    if (keywordIndexOf(value, {"normal", "non-urgent"}) < 0) {
        values.markUrgent();
    }
}

void takeAddress(HeaderValues& values, HeaderText which, const char* value) {
    if (values.has(which)) {
        return;
    }
    if (std::optional<std::string_view> address = resolvedAddressIn(value)) {
        values.setText(which, *address);
    }
}

// At most one field can match a text. From, the date text and the subject are taken from the
// first field of their name, and again from each of its continuations, which make the text
// longer; a later field of the same name does not replace them.
void recognizeField(HeaderValues& values, std::string_view text) {
    const char* value = nullptr;
    switch (fieldOf(text, value)) {
    case Field::from:
        if (values.mayTake(HeaderText::from)) {
            values.setFieldText(HeaderText::from, skipBlanks(value));
        }
        break;
    case Field::sender:
        values.markSenderLine();
        takeAddress(values, HeaderText::sender, value);
        break;
    case Field::replyTo:
        values.markReplyToLine();
        takeAddress(values, HeaderText::replyTo, value);
        break;
    case Field::dateText:
        if (values.mayTake(HeaderText::dateText)) {
            values.setFieldText(HeaderText::dateText, skipBlanks(value));
        }
        break;
    case Field::contentLength:
        // The scan reads the body length itself.
        break;
    case Field::expires:
        if (dateBefore(parseDate(value), todayEnd())) {
            values.markExpired();
        }
        break;
    case Field::priority:
        takePriority(values, value);
        break;
    case Field::subject:
        if (values.mayTake(HeaderText::subject)) {
            takeSubject(values, value);
        }
        break;
    case Field::mime:
        values.markMime();
        break;
    case Field::other:
        break;
    }
}

bool isContinuation(std::string_view line) {
    return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

} // namespace

void recognizeHeaderField(HeaderValues& values, std::string_view headerText,
                          std::string_view line) {
    const bool continuation = isContinuation(line);
    if (!continuation) {
        values.startField();
    }
    recognizeField(values, headerText);
    // The date looks at physical lines only, and the last one wins. A continuation begins
    // with a blank, so only a field's first line, which is all of its text, can be one.
    if (!continuation && hasPrefixIgnoringCase(headerText, "date:")) {
        values.setDate(parseDate(headerText.data() + 5));
    }
}
