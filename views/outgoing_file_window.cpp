/*
 * Reads a file into lines, up to a limit, and shows them in a scrolling window. readLines is
 * static and needs no window, so a caller can read first and open a window only when that
 * succeeded. The constructor then moves the lines into the scroller.
 */
#include "views/outgoing_file_window.h"

#include "tv/keys.h"
#include "tv/line_scroller.h"
#include "tv/scroll_bar.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr const char* cutNote = "[Only the first 16 MiB are shown]";

// Drops a single CR, so a line ending in CR CR LF keeps one of them.
void addLine(std::vector<std::string>& lines, std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    lines.emplace_back(line);
}

} // namespace

TOutgoingFileWindow::TOutgoingFileWindow(const TRect& bounds, const std::string& fileName,
                                         std::vector<std::string> lines)
    : TWindow(bounds, fileName, wnNoNumber) {
    options |= ofTileable;
    TScrollBar* vBar = standardScrollBar(*this, sbVertical | sbHandleKeyboard);
    TScrollBar* hBar = standardScrollBar(*this, sbHorizontal | sbHandleKeyboard);
    TRect inside = getExtent();
    inside.grow(-1, -1);
    text = insert(std::make_unique<TLineScroller>(inside, hBar, vBar, std::move(lines),
                                                  TLineScroller::Tabs::expanded));
}

void TOutgoingFileWindow::handleEvent(TEvent& event) {
    TWindow::handleEvent(event);
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) {
        // Cleared before close(), which can destroy this window; nothing of it may be touched
        // afterwards.
        clearEvent(event);
        close();
    }
}

void TOutgoingFileWindow::shutDown() {
    text = nullptr;
    TWindow::shutDown();
}

std::optional<std::vector<std::string>> TOutgoingFileWindow::readLines(int fd) {
    // A failed open can be passed straight in and gives the same result as a failed read. An empty
    // file gives an empty list instead.
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char block[65536];
    while (bytes.size() < shownLimit) {
        // Asks for no more than is left under the limit, so `bytes` never grows past it. A read
        // broken off by a signal is tried again.
        const ssize_t n = ::read(fd, block, std::min(sizeof block, shownLimit - bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        bytes.append(block, static_cast<std::size_t>(n));
    }
    char more = 0;
    // One byte more tells a longer file from one of exactly shownLimit bytes, which gets no note.
    const bool cut = bytes.size() >= shownLimit && ::read(fd, &more, 1) == 1;
    std::vector<std::string> lines;
    std::string_view rest(bytes);
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
        addLine(lines, rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    // Only a last line without a line end is left here: "a\nb" and "a\nb\n" both give two lines.
    if (!rest.empty())
        addLine(lines, rest);
    if (cut)
        lines.emplace_back(cutNote);
    return lines;
}
