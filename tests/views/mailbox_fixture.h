#pragma once

// A small mailbox for the window tests and ways to find its windows on the desktop.

#include "tests/support/mail_app.h"

#include "mailbox/messages_collection.h"
#include "mime/encoded_words.h"
#include "tv/desktop.h"
#include "tv/mem_mgr.h"
#include "views/body_view.h"
#include "views/head_view.h"
#include "views/head_window.h"
#include "views/mail_commands.h"
#include "views/msg_selector.h"
#include "views/msg_selector_window.h"
#include "views/msg_window.h"
#include "views/selection_notice.h"
#include "views/short_header_view.h"

#include <memory>
#include <string>

namespace views_test {

using mail_test::MailApp;
using mail_test::mailMessage;
using mail_test::TestFile;

// An ASCII text padded with blanks to the 78 columns inside a full-width window.
inline std::string padded(const std::string& text) {
    return text + std::string(78 - text.size(), ' ');
}

// Row `row` of the body of a full-width message window on the lower part of an 80x25 screen:
// the window from screen row 8, its strip on rows 9 to 13, the body from row 14 in columns 1
// to 78.
inline std::string bodyRow(const MailApp& m, int row) {
    return m.screen->rowText(14 + row, 1, 78);
}

// The count cells of screen row y from column x, as text: the overview lines from row 2, the
// strip on rows 9 to 13, the body from row 14.
inline std::string cells(const MailApp& m, int y, int x, int count) {
    return m.screen->rowText(y, x, count);
}

// A body line of 100 characters: "0123456789" ten times.
inline std::string longLine() {
    std::string line;
    for (int i = 0; i < 10; ++i) {
        line += "0123456789";
    }
    return line;
}

// In display order:
// 0: urgent and expired, from Ann, with quoted lines and a long one;
// 1: no Sender, From, Date or Subject, a body of three lines;
// 2: from Bob, a body of 30 numbered lines and the long line.
inline std::string threeMessages() {
    std::vector<std::string> bob;
    for (int i = 1; i <= 30; ++i) {
        bob.push_back("bob line " + std::to_string(i));
    }
    bob.push_back(longLine());
    return mailMessage({"From: Ann Smith <ann@x.org>", "Sender: ann@x.org", "Subject: Alpha",
                        "Date: Mon, 3 Jan 2005 10:00:00 +0000", "Priority: urgent",
                        "Expires: Sat, 1 Jan 2000 00:00:00 +0000"},
                       {"Hello Bob,", "> you wrote this", "  > and this", ": and that",
                        "\t> not quoted", "", longLine(), "plain"}) +
           mailMessage({"X-Note: nothing much"}, {"first", "second", "third"}) +
           mailMessage({"From: Bob <bob@y.org>", "Sender: bob@y.org", "Subject: Beta",
                        "Date: Tue, 4 Jan 2005 11:00:00 +0000"},
                       bob);
}

// An invisible view on the desktop that keeps the selection notices that go round.
class NoticeRecorder : public TView {
public:
    NoticeRecorder() : TView(TRect(0, 0, 0, 0)) { eventMask = evBroadcast; }
    void handleEvent(TEvent& event) override {
        if (event.what == evBroadcast && event.message.command == cmMessageSelected) {
            const auto* notice = static_cast<const SelectionNotice*>(event.message.infoPtr);
            notices.push_back(notice->index);
        }
    }
    std::vector<std::int32_t> notices;
};

template <typename Window>
Window* find(const MailApp& m, const TMessagesCollection* mailbox = nullptr) {
    for (TView* v : m.windows()) {
        auto* w = dynamic_cast<Window*>(v);
        if (w != nullptr && (mailbox == nullptr || &w->collection() == mailbox)) {
            return w;
        }
    }
    return nullptr;
}

// The app with the mailbox opened as the Open mailbox command opens it.
struct OpenedMailbox {
    explicit OpenedMailbox(const std::string& bytes = threeMessages(), int columns = 80,
                           int rows = 25)
        : file(bytes), m(columns, rows) {
        mailbox =
            std::make_shared<TMessagesCollection>(file.path(), lowMemory, &EncodedWords::decode);
        showMailbox(*m.app, mailbox);
        // At the back, so that the front window stays in front.
        recorder = std::make_unique<NoticeRecorder>().release();
        TProgram::deskTop->insertBefore(recorder, nullptr);
        m.run();
    }

    TMsgWindow* message() const { return find<TMsgWindow>(m, mailbox.get()); }
    TMsgSelectorWindow* overview() const { return find<TMsgSelectorWindow>(m, mailbox.get()); }
    THeadWindow* header() const { return find<THeadWindow>(m, mailbox.get()); }

    TestFile file;
    MailApp m;
    std::shared_ptr<TMessagesCollection> mailbox;
    NoticeRecorder* recorder = nullptr;
};

} // namespace views_test
