/*
 * Turns the lines of one header into values: start() clears the state, takeLine() runs once per
 * line in file order, and finish() decodes what was gathered. Each line, a continuation too, hands
 * the whole field text so far to recognizeHeaderField, so a folded value can be taken again in
 * longer form.
 */
#include "mailbox/header_recognizer.h"

#include "mailbox/body_line.h"
#include "mailbox/header_fields.h"

#include <cstring>

std::string_view HeaderRecognizer::lineOf(std::string_view piece) {
    return trimmedRight(piece.substr(0, piece.find('\0')));
}

void HeaderRecognizer::start() {
    headerLength_ = 0;
    headerText_[0] = '\0';
    values_.clear();
}

const HeaderValues& HeaderRecognizer::finish() {
    values_.decodeWords(decoder_);
    return values_;
}

void HeaderRecognizer::takeLine(std::string_view line) {
    line = line.substr(0, lineLimit);
    if (line[0] == ' ' || line[0] == '\t') {
        // Unfolded: one blank for the line break and the blanks and tabs around it.
        std::size_t skipped = 0;
        while (skipped < line.size() && (line[skipped] == ' ' || line[skipped] == '\t')) {
            ++skipped;
        }
        appendToHeaderText(" ", 1);
        appendToHeaderText(line.data() + skipped, line.size() - skipped);
    } else {
        std::memcpy(headerText_, line.data(), line.size());
        headerLength_ = line.size();
    }
    headerText_[headerLength_] = '\0';
    recognizeHeaderField(values_, std::string_view(headerText_, headerLength_), line);
}

void HeaderRecognizer::appendToHeaderText(const char* text, std::size_t length) {
    // What exceeds the limit is dropped, which keeps the array's last byte for the closing zero:
    // at length 2,550, a text of 20 characters adds 9.
    std::size_t room = headerTextLimit - headerLength_;
    std::size_t taken = length < room ? length : room;
    std::memcpy(headerText_ + headerLength_, text, taken);
    headerLength_ += taken;
}
