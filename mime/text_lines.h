#pragma once

#include "mailbox/body_line.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The lines of a decoded message as they are made, up to a limit of text: past it the text
// ends with the line "[Text cut at 64 MiB]" and further lines are dropped. Parts are set apart
// by an empty line, except one note line (an attachment's) after another.
class TextLines {
public:
    static constexpr std::int64_t limit = std::int64_t{64} << 20;
    static constexpr std::string_view cutNote = "[Text cut at 64 MiB]";

    enum class Kind { text, note };

    // Starts a part of the given kind.
    void beginPart(Kind kind);
    // Adds the text's lines: split at line feeds, each trimmed of trailing blanks, tabs and
    // carriage returns and marked when quoted. A last line without a line feed counts too.
    void addText(std::string_view text);
    void addLine(std::string_view line);
    // Ends the text with the cut note, unless it has it already.
    void cutHere();
    // True once the limit was reached: nothing more is added.
    bool cut() const { return cut_; }
    // The bytes of text that may still be added.
    std::int64_t room() const { return limit - bytes_; }
    std::int32_t count() const { return static_cast<std::int32_t>(lines_.size()); }
    std::vector<BodyLine> take() { return std::move(lines_); }

private:
    std::vector<BodyLine> lines_;
    std::int64_t bytes_ = 0;
    bool cut_ = false;
    bool started_ = false;
    Kind lastKind_ = Kind::text;
};
