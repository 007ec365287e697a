#include "views/body_view.h"

#include "compose/message_text.h"
#include "compose/reply.h"
#include "mailbox/messages_collection.h"
#include "views/mail_commands.h"
#include "views/save_message.h"
#include "views/window_placing.h"

namespace {

// Colours: 1 ordinary lines (the window's scroller text), 2 quoted lines (its frame icons).
const TPalette bodyPalette("\x06\x03");

} // namespace

TBodyView::TBodyView(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                     std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index)
    : TMessageScroller(bounds, aHScrollBar, aVScrollBar, std::move(aCollection), index, wkMessage) {
    showMessage(current);
}

TBodyView::~TBodyView() {
    releaseAll();
}

const TPalette& TBodyView::getPalette() const {
    return bodyPalette;
}

TPoint TBodyView::loadCurrent() {
    collection().loadBodyLines(current, 0, size.y);
    const MessageInfo& info = collection().messageAt(current);
    if (info.loadedBodyLines() == nullptr) {
        return {static_cast<int>(outOfMemoryLine.size()), 1};
    }
    return {info.bodyWidth(), info.bodyLineCount()};
}

void TBodyView::release(MessageInfo& info) {
    info.releaseBodyLines();
}

void TBodyView::draw() {
    collection().loadBodyLines(current, delta.y, delta.y + size.y);
    const MessageInfo& info = collection().messageAt(current);
    const auto normal = static_cast<std::uint8_t>(getColor(1));
    const auto quoted = static_cast<std::uint8_t>(getColor(2));
    TDrawBuffer b;
    for (int row = 0; row < size.y; ++row) {
        const std::int32_t k = delta.y + row;
        if (k < info.bodyLineCount()) {
            const BodyLine* line = loadedBodyLine(info, k);
            const std::uint8_t color = line != nullptr && line->quoted ? quoted : normal;
            b.moveChar(0, ' ', color, size.x);
            const std::string_view text =
                line != nullptr ? std::string_view(line->text) : outOfMemoryLine;
            b.moveTabbedStr(0, text, color, size.x, delta.x);
        } else {
            b.moveChar(0, ' ', normal, size.x);
        }
        writeLine(0, row, size.x, 1, b);
    }
}

bool TBodyView::handleCommand(std::uint16_t command) {
    const MessageInfo& info = collection().messageAt(current);
    switch (command) {
    case cmReply:
        replyToMessage(collection(), current, recipientText(info, ReplyRecipient::replyTo));
        return true;
    case cmReplyToSender:
        replyToMessage(collection(), current, recipientText(info, ReplyRecipient::sender));
        return true;
    case cmReplyToAuthor:
        replyToMessage(collection(), current, recipientText(info, ReplyRecipient::author));
        return true;
    case cmOverview:
        bringUpWindow(*this, wkMessage, wkOverview, sharedCollection(), current);
        return true;
    case cmHeader:
        bringUpWindow(*this, wkMessage, wkHeader, sharedCollection(), current);
        return true;
    case cmSave:
        saveMessage(collection(), current);
        return true;
    case cmSaveQuoted:
        saveMessageQuoted(collection(), current);
        return true;
    default:
        return false;
    }
}

void TBodyView::handleEvent(TEvent& event) {
    TMessageScroller::handleEvent(event);
    if (event.what == evCommand && handleCommand(event.message.command)) {
        clearEvent(event);
    }
}
