#include "compose/line_quoter.h"

#include "tv/cell_text.h"
#include "tv/platform/utf8.h"

#include <cstddef>
#include <string>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// One character of the text as it is shown: its bytes and its cells.
struct Character {
    std::size_t length;
    int width;
};

Character characterAt(std::string_view text, std::size_t pos) {
    const ShownChar shown = shownCharAt(text, pos);
    // A character that is not printable shows as one glyph for each of its bytes, but its
    // bytes still stay together.
    char32_t code = 0;
    const int sequence = Utf8::decode(text.substr(pos), code);
    if (sequence > shown.length)
        return {static_cast<std::size_t>(sequence), sequence};
    return {static_cast<std::size_t>(shown.length), shown.width};
}

int cellsOf(std::string_view text) {
    int cells = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const Character c = characterAt(text, pos);
        cells += c.width;
        pos += c.length;
    }
    return cells;
}

// The quoted line being built: its text and the cells it takes.
class QuotedLine {
public:
    explicit QuotedLine(std::ostream& out) : out_(out) {}

    int column() const { return column_; }

    void append(std::string_view bytes, int width) {
        buffer_ += bytes;
        column_ += width;
    }
    // "> " and the text without its trailing blanks, tabs and carriage returns.
    void writeOut() {
        const std::size_t end = buffer_.find_last_not_of(" \t\r");
        writeRaw(end == std::string::npos ? std::string_view()
                                          : std::string_view(buffer_).substr(0, end + 1));
    }
    // "> " and the text as it is (a full line of leading blanks is not trimmed).
    void writeOutUntrimmed() { writeRaw(buffer_); }
    // Starts the next line with `blanks` blanks.
    void restart(int blanks) {
        buffer_.assign(static_cast<std::size_t>(blanks), ' ');
        column_ = blanks;
    }

private:
    void writeRaw(std::string_view text) { out_ << "> " << text << '\n'; }

    std::ostream& out_;
    std::string buffer_;
    int column_ = 0;
};

// The word starting at pos: characters other than blank and tab with the one blank or tab
// after them; a blank that follows a blank is a word of its own.
std::string_view wordAt(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    if (end < text.size())
        ++end;
    return text.substr(pos, end - pos);
}

void copyWord(QuotedLine& line, std::string_view word) {
    for (std::size_t pos = 0; pos < word.size();) {
        const Character c = characterAt(word, pos);
        // A wide character that would stick out goes to the next line whole.
        if (line.column() + c.width > quoteWidth) {
            line.writeOut();
            line.restart(0);
        }
        line.append(word.substr(pos, c.length), c.width);
        pos += c.length;
        if (line.column() >= quoteWidth) {
            line.writeOut();
            line.restart(0);
        }
    }
}

} // namespace

void writeQuotedLine(std::ostream& out, std::string_view text) {
    QuotedLine line(out);
    std::size_t pos = 0;
    for (; pos < text.size() && isBlank(text[pos]); ++pos) {
        line.append(" ", 1);
        if (line.column() == quoteWidth) {
            line.writeOutUntrimmed();
            line.restart(0);
        }
    }
    const int indentation = line.column();
    while (pos < text.size()) {
        const std::string_view word = wordAt(text, pos);
        if (line.column() + cellsOf(word) >= quoteWidth) {
            line.writeOut();
            line.restart(indentation);
        }
        copyWord(line, word);
        pos += word.size();
    }
    line.writeOut();
}
