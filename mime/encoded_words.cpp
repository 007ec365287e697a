/*
 * Decodes the encoded words of a header value from left to right. The main loop looks for "=?",
 * has parseWord() check and split what follows, and decodes the payload to raw bytes. These wait
 * in PendingWords until a literal, a word in another set or the end of the value comes. Literal
 * text goes straight to the output, so the pending bytes must be flushed before it. The views in a
 * Word and in PendingWords point into the value, which has to outlive them.
 */
#include "mime/encoded_words.h"

#include "mime/charset_converter.h"
#include "mime/printable_text.h"

namespace {

// RFC 2047 allows 75 characters for a whole word; some senders write longer ones.
constexpr std::size_t longestCharset = 64;

struct Word {
    std::string_view charset;
    char encoding = 0; // 'B' or 'Q'
    std::string_view payload;
    std::size_t end = 0; // one past its "?="
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// True for an empty text too, so words that touch each other are joined as well.
bool allBlanks(std::string_view text) {
    for (char c : text) {
        if (!isBlank(c)) {
            return false;
        }
    }
    return true;
}

// A character that may stand in a word's set name or text: printable ASCII without the '?'
// that separates the parts.
bool wordCharacter(char c) {
    return c > ' ' && c < 0x7F && c != '?';
}

// The part of a word from `from` up to the next '?', or npos when another character ends it.
std::size_t partEnd(std::string_view value, std::size_t from) {
    std::size_t i = from;
    while (i < value.size() && wordCharacter(value[i])) {
        ++i;
    }
    return i < value.size() && value[i] == '?' ? i : std::string_view::npos;
}

// The word that begins with the "=?" at `start`, if one does.
bool parseWord(std::string_view value, std::size_t start, Word& word) {
    // Worked through for "=?utf-8?q?Gr=C3=BC=C3=9Fe?=" at 0: the set runs from 2 to 7, the
    // encoding is at 8, the payload runs from 10 to 25 and the word ends at 27.
    const std::size_t charsetStart = start + 2;
    const std::size_t charsetEnd = partEnd(value, charsetStart);
    // The last test makes sure that the encoding letter and the '?' after it can be read. A set's
    // name may not be empty; a payload may.
    if (charsetEnd == std::string_view::npos || charsetEnd == charsetStart ||
        charsetEnd - charsetStart > longestCharset || charsetEnd + 2 >= value.size()) {
        return false;
    }
    const char encoding = value[charsetEnd + 1];
    if (value[charsetEnd + 2] != '?') {
        return false;
    }
    if (encoding == 'b' || encoding == 'B') {
        word.encoding = 'B';
    } else if (encoding == 'q' || encoding == 'Q') {
        word.encoding = 'Q';
    } else {
        return false;
    }
    const std::size_t payloadStart = charsetEnd + 3;
    const std::size_t payloadEnd = partEnd(value, payloadStart);
    if (payloadEnd == std::string_view::npos || payloadEnd + 1 >= value.size() ||
        value[payloadEnd + 1] != '=') {
        return false;
    }
    word.charset = value.substr(charsetStart, charsetEnd - charsetStart);
    // RFC 2231 lets a language follow the set's name: "utf-8*en".
    word.charset = word.charset.substr(0, word.charset.find('*'));
    word.payload = value.substr(payloadStart, payloadEnd - payloadStart);
    word.end = payloadEnd + 2;
    return !word.charset.empty();
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// An '=' without two hexadecimal digits after it is kept as it stands. "=C3" becomes 12 * 16 + 3,
// the byte 0xC3.
void decodeQ(std::string_view text, std::string& bytes) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_') {
            bytes += ' ';
        } else if (c == '=' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            bytes += c;
        }
    }
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// False when the text is no base64 (then the word stays as it stands); padding is optional.
bool decodeB(std::string_view text, std::string& bytes) {
    const std::size_t padding = text.find('=');
    // From the first '=' on there may be nothing but '='.
    if (padding != std::string_view::npos) {
        if (text.find_first_not_of('=', padding) != std::string_view::npos) {
            return false;
        }
        text = text.substr(0, padding);
    }
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const int value = base64Value(c);
        if (value < 0) {
            return false;
        }
        // Six bits come in per character, and a byte goes out as soon as eight are there. For
        // "TWFu", 'T' is 19 and 'W' 22: twelve bits, of which the upper eight are 77, 'M', and
        // four wait. Bits already written are shifted out at the top, and fewer than eight left at
        // the end are dropped.
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return true;
}

bool sameCharset(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

// The bytes of adjacent words in one set, converted together: a character may be split
// between two words.
class PendingWords {
public:
    explicit PendingWords(std::string& out) : out_(out) {}

    void add(std::string_view charset, std::string_view bytes) {
        // The set is empty before the first word, so that word comes through here as well; flush()
        // then has nothing to write.
        if (!sameCharset(charset, charset_)) {
            flush();
            charset_ = charset;
        }
        bytes_ += bytes;
    }

    void flush() {
        if (bytes_.empty()) {
            return;
        }
        // A refused set leaves the output untouched, so the bytes can then be read as UTF-8
        // without appearing twice.
        if (!CharsetConverter::append(out_, charset_, bytes_, PrintableText::Spacing::oneLine)) {
            PrintableText::append(out_, bytes_, PrintableText::Invalid::replace,
                                  PrintableText::Spacing::oneLine);
        }
        bytes_.clear();
    }

private:
    std::string& out_;
    std::string_view charset_;
    std::string bytes_;
};

void appendLiteral(std::string& out, std::string_view text) {
    PrintableText::append(out, text, PrintableText::Invalid::replace,
                          PrintableText::Spacing::oneLine);
}

} // namespace

bool EncodedWords::decode(std::string_view value, std::string& decoded) {
    decoded.clear();
    PendingWords pending(decoded);
    std::string bytes;
    bool decodedAny = false;
    bool afterWord = false;
    std::size_t literalStart = 0;
    std::size_t search = 0;
    while (true) {
        const std::size_t start = value.find("=?", search);
        if (start == std::string_view::npos) {
            break;
        }
        Word word;
        bytes.clear();
        if (!parseWord(value, start, word)) {
            // The search goes on, but literalStart stays, so these characters become part of the
            // next literal.
            search = start + 2;
            continue;
        }
        if (word.encoding == 'Q') {
            decodeQ(word.payload, bytes);
        } else if (!decodeB(word.payload, bytes)) {
            // decodeB() may have left some bytes behind; they are cleared before the next word is
            // tried.
            search = start + 2;
            continue;
        }
        const std::string_view gap = value.substr(literalStart, start - literalStart);
        // Blanks between two words are dropped, but blanks before the first word are text and
        // stay.
        if (!(afterWord && allBlanks(gap))) {
            pending.flush();
            appendLiteral(decoded, gap);
        }
        pending.add(word.charset, bytes);
        decodedAny = true;
        afterWord = true;
        literalStart = search = word.end;
    }
    // The last words are still waiting here and belong before the text that ends the value.
    pending.flush();
    appendLiteral(decoded, value.substr(literalStart));
    return decodedAny;
}
