/*
 * Shows a message's header lines in a scroller and brings up the mailbox's other windows on
 * command. The lines stay in the collection's record of the message: loadCurrent() has them loaded
 * and measures them, draw() reads them from there, and release() gives them back.
 */
#include "views/head_view.h"

#include "mailbox/messages_collection.h"
#include "tv/cell_text.h"
#include "views/mail_commands.h"
#include "views/window_placing.h"

#include <algorithm>

THeadView::THeadView(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                     std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index)
    : TMessageScroller(bounds, aHScrollBar, aVScrollBar, std::move(aCollection), index, wkHeader) {
    // The first load waits for this constructor, where the virtual loadCurrent() is already this
    // class's own.
    showMessage(current);
}

THeadView::~THeadView() {
    releaseAll();
}

TPoint THeadView::loadCurrent() {
    collection().loadHeaderLines(current);
    const MessageInfo& info = collection().messageAt(current);
    const HeaderLines* lines = info.loadedHeaderLines();
    if (lines == nullptr) {
        return {static_cast<int>(outOfMemoryLine.size()), 1};
    }
    int widest = 0;
    for (std::string_view line : *lines) {
        widest = std::max(widest, tabbedCellWidth(line));
    }
    // The width comes from the lines actually loaded, the height from the record's count, which
    // can be larger.
    return {widest, info.headerLineCount()};
}

void THeadView::release(MessageInfo& info) {
    info.releaseHeaderLines();
}

void THeadView::draw() {
    // Requested at each draw, so painting doesn't depend on the earlier load still being in place.
    collection().loadHeaderLines(current);
    const MessageInfo& info = collection().messageAt(current);
    const auto color = static_cast<std::uint8_t>(getColor(1));
    TDrawBuffer b;
    for (int row = 0; row < size.y; ++row) {
        const std::int32_t k = delta.y + row;
        b.moveChar(0, ' ', color, size.x);
        if (k < info.headerLineCount()) {
            std::string_view text = outOfMemoryLine;
            if (const HeaderLines* lines = info.loadedHeaderLines()) {
                // A file that ended inside the header leaves its last rows blank.
                const auto at = static_cast<std::size_t>(k);
                // With a count of 12 but 9 lines loaded, rows 9 to 11 get empty text instead of an
                // index past the end.
                text = at < lines->size() ? (*lines)[at] : std::string_view();
            }
            b.moveTabbedStr(0, text, color, size.x, delta.x);
        }
        writeLine(0, row, size.x, 1, b);
    }
}

void THeadView::handleEvent(TEvent& event) {
    // The base class goes first and may clear the event, which then no longer passes as a command.
    // Commands not named below stay uncleared for other handlers.
    TMessageScroller::handleEvent(event);
    if (event.what != evCommand) {
        return;
    }
    if (event.message.command == cmOverview) {
        bringUpWindow(*this, wkHeader, wkOverview, sharedCollection(), current);
        clearEvent(event);
    } else if (event.message.command == cmViewMessage) {
        bringUpWindow(*this, wkHeader, wkMessage, sharedCollection(), current);
        clearEvent(event);
    }
}
