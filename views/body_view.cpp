/*
 * Shows the current message's body as one of three things: decoded MIME text held in decoded_, a
 * single out-of-memory line, or the file's own lines held in the collection's record.
 * loadCurrent() makes the choice and gives the scrolling area; draw() and shownLine() then read
 * the same source through decoded_ and decodingFailed_. Events pass through TMessageScroller
 * first, which may change the current message, and then reach the Find marking and the window's
 * commands. Commands that need decoded text while none is shown decode it into a local scratch
 * object and leave the view as it is.
 */
#include "views/body_view.h"

#include "compose/message_text.h"
#include "compose/reply.h"
#include "mailbox/messages_collection.h"
#include "mime/message_decoder.h"
#include "tv/cell_text.h"
#include "tv/mem_mgr.h"
#include "views/attachments_command.h"
#include "views/mail_commands.h"
#include "views/match_notice.h"
#include "views/msg_window.h"
#include "views/save_message.h"
#include "views/short_header_view.h"
#include "views/window_placing.h"

#include <algorithm>
#include <new>

namespace {

// Colours: 1 ordinary lines (the window's scroller text), 2 quoted lines (its frame icons), 3
// the text Find found (its selected text).
const TPalette bodyPalette("\x06\x03\x07");

// The widest line, each tab to its stop, as the scan measures a message's own lines.
std::int32_t widthOf(const std::vector<BodyLine>& lines) {
    std::int32_t width = 0;
    for (const BodyLine& line : lines) {
        width = std::max(width, tabbedWidth(line.text));
    }
    return width;
}

} // namespace

TBodyView::TBodyView(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                     std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index)
    : TMessageScroller(bounds, aHScrollBar, aVScrollBar, std::move(aCollection), index, wkMessage) {
    // Called here because loadCurrent() and release() are pure virtual in the base class, whose
    // constructor can't reach them. The base starts with mustReload_ set, so this loads although
    // the index is already current.
    showMessage(current);
}

TBodyView::~TBodyView() {
    // Loaded body lines sit in the collection's records, and the collection may outlive this view
    // through other holders, so they are given back here.
    releaseAll();
}

const TPalette& TBodyView::getPalette() const {
    return bodyPalette;
}

// Changes nothing but `message`, which is null after every result except done. loadCurrent()
// passes decoded_ itself; quotedBody() and showAttachments() pass a scratch pointer.
TBodyView::Decoding TBodyView::decodeCurrent(std::unique_ptr<DecodedMessage>& message) const {
    message.reset();
    if (!collection().messageAt(current).mime()) {
        return Decoding::noMessage;
    }
    if (lowMemory()) {
        return Decoding::outOfMemory;
    }
    try {
        std::optional<DecodedMessage> decoded =
            MessageDecoder::forMessage(collection(), current, cellWidth).decode();
        // An empty result counts as no MIME message, so loadCurrent() goes on to the file's lines.
        if (!decoded) {
            return Decoding::noMessage;
        }
        message = std::make_unique<DecodedMessage>(std::move(*decoded));
        return Decoding::done;
    } catch (const std::bad_alloc&) {
        message.reset();
        return Decoding::outOfMemory;
    }
}

// Expects release() to have run first, as showMessage() and followChange() see to: in the raw view
// decoded_ isn't touched here, and a leftover one would still be drawn.
TPoint TBodyView::loadCurrent() {
    decodingFailed_ = false;
    // The match is a byte range in the text shown until now and means nothing in the newly loaded
    // one.
    match_.reset();
    const MessageInfo& info = collection().messageAt(current);
    const Decoding decoding = raw_ ? Decoding::noMessage : decodeCurrent(decoded_);
    if (decoding == Decoding::done) {
        return {widthOf(decoded_->lines), static_cast<int>(decoded_->lines.size())};
    }
    if (decoding == Decoding::outOfMemory) {
        // decoded_ is null here just as for a message without MIME fields; this flag keeps draw()
        // from showing the file's lines instead.
        decodingFailed_ = true;
        return {static_cast<int>(outOfMemoryLine.size()), 1};
    }
    // Only the start of the body is asked for; draw() requests later lines as the view scrolls,
    // while the area below covers the whole message.
    collection().loadBodyLines(current, 0, size.y);
    if (info.loadedBodyLines() == nullptr) {
        return {static_cast<int>(outOfMemoryLine.size()), 1};
    }
    return {info.bodyWidth(), info.bodyLineCount()};
}

// decoded_ goes whichever message `info` belongs to, so releasing another message also drops the
// text shown. releaseAll() does this, but only at destruction.
void TBodyView::release(MessageInfo& info) {
    info.releaseBodyLines();
    decoded_.reset();
}

void TBodyView::draw() {
    const MessageInfo& info = collection().messageAt(current);
    const bool decodedMode = decoded_ != nullptr || decodingFailed_;
    std::int32_t count = info.bodyLineCount();
    if (decodedMode) {
        // After a failed decoding there is one row, and its null line makes it show the
        // out-of-memory text.
        count = decoded_ ? static_cast<std::int32_t>(decoded_->lines.size()) : 1;
    } else {
        collection().loadBodyLines(current, delta.y, delta.y + size.y);
    }
    const auto normal = static_cast<std::uint8_t>(getColor(1));
    const auto quoted = static_cast<std::uint8_t>(getColor(2));
    TDrawBuffer b;
    for (int row = 0; row < size.y; ++row) {
        const std::int32_t k = delta.y + row;
        if (k < count) {
            const BodyLine* line = nullptr;
            if (decoded_) {
                line = &decoded_->lines[static_cast<std::size_t>(k)];
            } else if (!decodedMode) {
                line = loadedBodyLine(info, k);
            }
            const std::uint8_t color = line != nullptr && line->quoted ? quoted : normal;
            // The buffer is reused for each row, so the row is blanked first; otherwise the end of
            // a longer line would remain behind a shorter one.
            b.moveChar(0, ' ', color, size.x);
            const std::string_view text =
                line != nullptr ? std::string_view(line->text) : outOfMemoryLine;
            b.moveTabbedStr(0, text, color, size.x, delta.x);
            if (match_ && match_->line == k && line != nullptr && match_->end <= text.size()) {
                // Turns byte offsets into screen cells. In plain one-cell text, bytes [10, 14)
                // scrolled by delta.x = 8 give cells 2 to 5; scrolled by 12 they give -2 to 2, and
                // the loop's limits leave cells 0 and 1.
                const int from = tabbedCellWidth(text.substr(0, match_->start)) - delta.x;
                const int to = tabbedCellWidth(text.substr(0, match_->end)) - delta.x;
                const auto marked = static_cast<std::uint8_t>(getColor(3));
                for (int cell = std::max(0, from); cell < std::min(to, size.x); ++cell) {
                    b.putAttribute(cell, marked);
                }
            }
        } else {
            b.moveChar(0, ' ', normal, size.x);
        }
        writeLine(0, row, size.x, 1, b);
    }
}

// Unlike quotedBody(), this never decodes: it gives null in the raw view and after a failed
// decoding.
const std::vector<BodyLine>* TBodyView::shownBody() const {
    return decoded_ ? &decoded_->lines : nullptr;
}

// The result points into decoded_ or `scratch`, so the caller keeps `scratch` alive while using
// it.
const std::vector<BodyLine>* TBodyView::quotedBody(std::unique_ptr<DecodedMessage>& scratch) const {
    if (decoded_) {
        return &decoded_->lines;
    }
    return decodeCurrent(scratch) == Decoding::done ? &scratch->lines : nullptr;
}

void TBodyView::switchRaw() {
    // Flipped before reload(), since loadCurrent() reads it to decide whether to decode.
    raw_ = !raw_;
    if (auto* window = dynamic_cast<TMsgWindow*>(owner); window && window->headerStrip) {
        window->headerStrip->raw = raw_;
        window->headerStrip->drawView();
    }
    reload();
}

// Lists the parts in the raw view too, by decoding for the occasion. If that gives no message, the
// dialog gets an empty list.
void TBodyView::showAttachments() {
    std::unique_ptr<DecodedMessage> scratch;
    const DecodedMessage* message = decoded_.get();
    if (message == nullptr && decodeCurrent(scratch) == Decoding::done) {
        message = scratch.get();
    }
    runAttachments(collection(), current,
                   message != nullptr ? message->parts : std::vector<MessagePart>());
}

// True means the command was taken, and handleEvent() then clears the event. `scratch` is declared
// outside the switch so that decoded text lasts through the call that quotes it.
bool TBodyView::handleCommand(std::uint16_t command) {
    std::unique_ptr<DecodedMessage> scratch;
    switch (command) {
    case cmReply:
        replyToMessage(collection(), current, ReplyRecipient::replyTo, quotedBody(scratch));
        return true;
    case cmReplyToSender:
        replyToMessage(collection(), current, ReplyRecipient::sender, quotedBody(scratch));
        return true;
    case cmReplyToAuthor:
        replyToMessage(collection(), current, ReplyRecipient::author, quotedBody(scratch));
        return true;
    case cmOverview:
        bringUpWindow(*this, wkMessage, wkOverview, sharedCollection(), current);
        return true;
    case cmHeader:
        bringUpWindow(*this, wkMessage, wkHeader, sharedCollection(), current);
        return true;
    case cmSave:
        // Save follows the view, so the raw view passes null here, while the replies and Save
        // quoted still get the decoded text.
        saveMessage(collection(), current, shownBody());
        return true;
    case cmSaveQuoted:
        saveMessageQuoted(collection(), current, quotedBody(scratch));
        return true;
    case cmRawMessage:
        switchRaw();
        return true;
    case cmAttachments:
        showAttachments();
        return true;
    default:
        return false;
    }
}

const BodyLine* TBodyView::shownLine(std::int32_t k) const {
    if (decoded_) {
        return k >= 0 && k < static_cast<std::int32_t>(decoded_->lines.size())
                   ? &decoded_->lines[static_cast<std::size_t>(k)]
                   : nullptr;
    }
    if (decodingFailed_) {
        return nullptr;
    }
    // Line k may lie off the screen, so it is requested by itself before it is looked up.
    collection().loadBodyLines(current, k, k);
    return loadedBodyLine(collection().messageAt(current), k);
}

void TBodyView::showMatch(const MatchNotice& notice) {
    if (notice.line < 0) {
        // A negative line means the text was found in header values only, so an earlier mark in
        // the body is removed.
        match_.reset();
        drawView();
        return;
    }
    // Find looks at a MIME message's decoded text: show that.
    if (raw_ && collection().messageAt(current).mime()) {
        // Comes before the line is looked up: the reload replaces the shown text, clears match_
        // and scrolls to the top.
        switchRaw();
    }
    const BodyLine* line = shownLine(notice.line);
    // Offsets that don't fit the shown line are refused, so the mark and the column below are
    // worked out from bytes that exist.
    if (line == nullptr || notice.end > line->text.size() || notice.start > notice.end) {
        return;
    }
    match_ = Match{notice.line, notice.start, notice.end};
    const std::string_view text = line->text;
    // In a view 80 cells wide, a match from cell 70 to 78 keeps column 0, while one from 78 to 84
    // passes the edge and scrolls to column 78.
    const int from = tabbedCellWidth(text.substr(0, notice.start));
    const int to = tabbedCellWidth(text.substr(0, notice.end));
    // From the first column when the text fits there, else from where it begins.
    const int column = to <= size.x ? 0 : from;
    scrollTo(column, notice.line);
    // The scroll may leave the position unchanged, and the new mark must appear all the same.
    drawView();
}

void TBodyView::handleEvent(TEvent& event) {
    TMessageScroller::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmShowMatch &&
        event.message.infoPtr != nullptr) {
        const auto* notice = static_cast<const MatchNotice*>(event.message.infoPtr);
        // The notice doesn't move the view to another message: one for a message other than the
        // current is ignored, so the selection has to arrive first.
        if (notice->collection == &collection() && notice->index == current) {
            showMatch(*notice);
        }
        return;
    }
    if (event.what == evCommand && handleCommand(event.message.command)) {
        clearEvent(event);
    }
}
