/*
 * Paints a message's position, flags and main header fields as rows of text, and keeps them in
 * step with the mailbox. Broadcasts change the current index and trigger a redraw; drawing then
 * reads the message afresh from the shared collection, so no header text is kept between draws.
 */
#include "views/short_header_view.h"

#include "mailbox/messages_collection.h"
#include "views/selection_notice.h"

#include <string>

namespace {

// The labels take five columns, so column 6 leaves one blank before the value.
constexpr int valueColumn = 6;
constexpr std::uint8_t stripColor = 4;
constexpr std::string_view rawMark = "Raw";

// The index counts from 0 but is shown from 1: an expired, urgent message at index 0 of 12 gives
// "Expired Priority Message: 1/12".
std::string positionRow(const MessageInfo& info, std::int32_t index, std::int32_t count) {
    std::string row;
    if (info.expired()) {
        row += "Expired ";
    }
    if (info.urgent()) {
        row += "Priority ";
    }
    return row + "Message: " + std::to_string(index + 1) + "/" + std::to_string(count);
}

} // namespace

TShortHeaderView::TShortHeaderView(const TRect& bounds,
                                   std::shared_ptr<TMessagesCollection> aCollection,
                                   std::int32_t index)
    : TView(bounds), TMessagesCollectionUser(std::move(aCollection)) {
    growMode = gfGrowHiX;
    // Admits commands and broadcasts only, so keys and mouse clicks pass this view by.
    eventMask = evMessage;
    current = shownIndex(index);
}

void TShortHeaderView::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (const SelectionNotice* notice = noticeFor(event, this)) {
        current = notice->index;
        drawView();
    } else if (const MailboxChange* change = changeFor(event)) {
        current = collection().indexAfter(*change, current);
        drawView();
    } else if (const SelectionNotice* reordered = reorderFor(event)) {
        current = reordered->index;
        drawView();
    }
}

void TShortHeaderView::draw() {
    const auto color = static_cast<std::uint8_t>(getColor(stripColor));
    // With an empty mailbox no message is fetched and the rows stay blank.
    const bool any = current < collection().messageCount();
    struct Row {
        const char* label;
        std::string_view value;
    };
    std::string position;
    Row labelled[rows - 1] = {{"Sent:", {}}, {"From:", {}}, {"Date:", {}}, {"Subj:", {}}};
    if (any) {
        const MessageInfo& info = collection().messageAt(current);
        position = positionRow(info, current, collection().messageCount());
        labelled[0].value = info.shownSender().value_or("-unknown-");
        labelled[1].value = info.shownFrom().value_or("-unknown-");
        labelled[2].value = info.dateText().value_or("-unknown-");
        labelled[3].value = info.shownSubject().value_or("No subject");
    }
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        // The buffer is reused for each row, so the blanks wipe what the previous row left.
        b.moveChar(0, ' ', color, size.x);
        // Cut in cells at the view's edge, never inside a character.
        if (y == 0) {
            b.moveStr(0, position, color, size.x);
            // Written after the position, so on a narrow view the mark covers its end; at width 40
            // it starts at column 37.
            if (raw && size.x >= static_cast<int>(rawMark.size())) {
                b.moveStr(size.x - static_cast<int>(rawMark.size()), rawMark, color,
                          static_cast<int>(rawMark.size()));
            }
        } else if (y < rows && any) {
            // Row 0 holds the position, so row 1 takes entry 0.
            const Row& row = labelled[y - 1];
            b.moveStr(0, row.label, color, size.x);
            b.moveStr(valueColumn, row.value, color, size.x - valueColumn);
        }
        writeLine(0, y, size.x, 1, b);
    }
}
