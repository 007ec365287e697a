/*
 * Each line passes through addLine, which charges its bytes against the limit; the first line that
 * would exceed it is dropped for the cut note.
 */
#include "mime/text_lines.h"

void TextLines::beginPart(Kind kind) {
    const bool separate = started_ && (kind == Kind::text || lastKind_ == Kind::text);
    // An empty last line already sets the parts apart, so no second one is added.
    if (separate && !lines_.empty() && !lines_.back().text.empty()) {
        addLine({});
    }
    started_ = true;
    lastKind_ = kind;
}

void TextLines::addText(std::string_view text) {
    while (!text.empty() && !cut_) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            addLine(text);
            return;
        }
        addLine(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
}

void TextLines::addLine(std::string_view line) {
    if (cut_) {
        return;
    }
    // Each line counts with its line end.
    const auto size = static_cast<std::int64_t>(line.size()) + 1;
    if (bytes_ + size > limit) {
        cutHere();
        return;
    }
    bytes_ += size;
    lines_.emplace_back(line);
}

void TextLines::cutHere() {
    if (!cut_) {
        cut_ = true;
        // Put in directly, since addLine drops everything once cut_ is set.
        lines_.emplace_back(cutNote);
    }
}
