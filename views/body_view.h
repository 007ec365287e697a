#pragma once

#include "views/message_scroller.h"

#include <memory>
#include <optional>
#include <vector>

struct BodyLine;
struct DecodedMessage;
struct MatchNotice;

// The body of the message window: the lines of the current message, quoted ones in their own
// colour. A MIME message shows its decoded text, made when the message is shown and kept while
// it is; the raw view shows the file's own lines of every message instead. A message without
// MIME fields shows its lines as the file holds them, and only the lines on screen are asked
// of the mailbox. It carries the window's commands: the replies, Overview, Header, Save, Save
// quoted, the raw view and Attachments. What Find finds in the body it shows marked.
class TBodyView : public TMessageScroller {
public:
    TBodyView(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
              std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index);
    ~TBodyView() override;

    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;

    // The file's own lines instead of the decoded text, for every message until switched back.
    bool raw() const { return raw_; }
    // The decoded text shown now; null when the message is shown by the file's lines.
    const DecodedMessage* decoded() const { return decoded_.get(); }

protected:
    TPoint loadCurrent() override;
    void release(MessageInfo& info) override;

private:
    // The text that Find found in the current message: bytes [start, end) of body line `line`.
    struct Match {
        std::int32_t line;
        std::size_t start;
        std::size_t end;
    };

    bool handleCommand(std::uint16_t command);
    // Scrolls the found line to the top row, the text into view, and marks it.
    void showMatch(const MatchNotice& notice);
    // The shown text of body line k, or null when it is not loaded.
    const BodyLine* shownLine(std::int32_t k) const;
    void switchRaw();
    void showAttachments();
    enum class Decoding { done, noMessage, outOfMemory };
    // Decodes the current message into `message` when it is a MIME message; noMessage when it
    // is none or the file holds no message there any more.
    Decoding decodeCurrent(std::unique_ptr<DecodedMessage>& message) const;
    // What the quoting writers quote: the decoded text of a MIME message (also in the raw
    // view, decoded then into `scratch`), else null for the file's lines.
    const std::vector<BodyLine>* quotedBody(std::unique_ptr<DecodedMessage>& scratch) const;
    // What Save writes: the decoded text shown, else null for the file's lines.
    const std::vector<BodyLine>* shownBody() const;

    std::unique_ptr<DecodedMessage> decoded_;
    std::optional<Match> match_;
    bool decodingFailed_ = false; // memory ran out while decoding the current message
    bool raw_ = false;
};
