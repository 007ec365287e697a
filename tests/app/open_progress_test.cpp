// Opening a long mailbox shows its progress in a small box, drawn from the scan's reports by
// the framework's clock, and leaves the screen whole.

#include "tests/support/mail_app.h"

#include "app/open_progress.h"
#include "app/progress_box.h"
#include "mailbox/scan_progress.h"
#include "tv/keys.h"
#include "views/msg_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using mail_test::MailApp;
using mail_test::TestFile;

// The box is centred on the desktop of 80 by 23 cells below the menu bar: columns 20 to 59,
// screen rows 9 to 14.
constexpr int boxX = 20;
constexpr int boxY = 9;
constexpr std::uint64_t stepMs = 150;

std::string boxAt(MailApp& m) {
    return m.screen->rectText(boxX, boxY, TProgressBox::width, TProgressBox::height);
}

// Everything below the menu bar, whose right end shows the free memory.
std::string belowMenuBar(MailApp& m) {
    return m.rows(1, 24);
}

TEST(OpenProgressTest, TheBoxShowsTheNameABarAndThePercentage) {
    struct Case {
        std::int64_t done;
        std::int64_t total;
        const char* row;
    };
    // 28 cells: 42% fills 11 (11.76), a third fills 9 (9.33), all or more fill 28.
    const Case cases[] = {
        {0, 0, "│  ░░░░░░░░░░░░░░░░░░░░░░░░░░░░    0%  │"},
        {42, 100, "│  ███████████░░░░░░░░░░░░░░░░░   42%  │"},
        {1, 3, "│  █████████░░░░░░░░░░░░░░░░░░░   33%  │"},
        {99, 100, "│  ███████████████████████████░   99%  │"},
        {100, 100, "│  ████████████████████████████  100%  │"},
        {130, 100, "│  ████████████████████████████  100%  │"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        MailApp m;
        m.run();
        auto* box = TProgram::deskTop->insert(
            std::make_unique<TProgressBox>("Opening mailbox", "Reading INBOX.ELM"));
        box->setProgress(c.done, c.total);
        EXPECT_EQ(boxAt(m), std::string("┌────────── Opening mailbox ───────────┐\n"
                                        "│                                      │\n"
                                        "│  Reading INBOX.ELM                   │\n") +
                                c.row +
                                "\n"
                                "│                                      │\n"
                                "└──────────────────────────────────────┘");
    }
}

TEST(OpenProgressTest, AStepThatMovesOnlyTheFigureOrOnlyTheBarIsDrawn) {
    struct Step {
        std::int64_t done;
        const char* row;
    };
    // Of 10,000: 40% and 42% both fill 11 cells (11.2, 11.76); 35.71% fills 9 (9.9988) and
    // 35.72% fills 10 (10.0016), both 35%.
    const Step steps[] = {
        {4000, "│  ███████████░░░░░░░░░░░░░░░░░   40%  │"},
        {4200, "│  ███████████░░░░░░░░░░░░░░░░░   42%  │"},
        {3571, "│  █████████░░░░░░░░░░░░░░░░░░░   35%  │"},
        {3572, "│  ██████████░░░░░░░░░░░░░░░░░░   35%  │"},
    };
    MailApp m;
    m.run();
    auto* box = TProgram::deskTop->insert(
        std::make_unique<TProgressBox>("Opening mailbox", "Reading INBOX.ELM"));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.done);
        box->setProgress(step.done, 10000);
        EXPECT_EQ(m.screen->rectText(boxX, boxY + 3, TProgressBox::width, 1), step.row);
    }
}

// The scan's reports of 100 bytes, made by hand at the given times.
struct Report {
    std::uint64_t atMs;
    std::int64_t bytesRead;
    const char* shown; // the figure in the box, or null for no box
};

void expectBoxes(const std::vector<Report>& reports) {
    MailApp m;
    m.run();
    const std::string before = belowMenuBar(m);
    {
        OpenProgress progress(*m.app, "/home/ann/mail/received/INBOX.ELM");
        std::uint64_t now = 0;
        for (const Report& r : reports) {
            SCOPED_TRACE(r.atMs);
            m.screen->advanceClock(r.atMs - now);
            now = r.atMs;
            progress.scanned(r.bytesRead, 100);
            const std::string box = boxAt(m);
            if (r.shown == nullptr) {
                EXPECT_EQ(belowMenuBar(m), before);
                continue;
            }
            EXPECT_NE(box.find("│  Reading INBOX.ELM                   │"), std::string::npos)
                << box;
            EXPECT_NE(box.find(std::string(r.shown) + "  │"), std::string::npos) << box;
        }
    }
    // Gone, and the screen as it was.
    EXPECT_EQ(belowMenuBar(m), before);
}

TEST(OpenProgressTest, TheBoxComesAfterHalfASecondAndFollowsAtMostFourTimesASecond) {
    expectBoxes({{100, 4, nullptr},
                 {499, 8, nullptr},
                 {500, 12, " 12%"},
                 {600, 16, " 12%"},
                 {749, 20, " 12%"},
                 {750, 24, " 24%"},
                 {999, 28, " 24%"},
                 {1000, 32, " 32%"},
                 {1001, 100, "100%"}});
    // The end shows at once, also when the box is new; before half a second nothing shows.
    expectBoxes({{200, 50, nullptr}, {700, 100, "100%"}});
    expectBoxes({{200, 50, nullptr}, {499, 100, nullptr}});
}

// About 44 MB: 9,000 messages of 100 lines, some ten reports of the scan.
std::string longMailbox() {
    std::vector<std::string> body(100, std::string(48, 'x'));
    std::string out;
    for (int k = 0; k < 9000; ++k) {
        out += mail_test::mailMessage(
            {"From: Writer " + std::to_string(k), "Subject: Subject " + std::to_string(k)}, body);
    }
    return out;
}

// About 26 MB of header lines without a "Content-Length: ": no message at all.
std::string longNonMailbox() {
    std::string paragraph;
    for (int i = 0; i < 100; ++i) {
        paragraph += "X-Filler: " + std::string(40, 'y') + "\n";
    }
    paragraph += "\n";
    std::string out;
    for (int k = 0; k < 5000; ++k) {
        out += paragraph;
    }
    return out;
}

// What the screen showed each time the program read its clock (just before the read), and the
// time the read gave.
struct ClockRead {
    std::uint64_t ms;
    int flushes;
    std::string box;
};

bool showsBox(const std::string& box) {
    return box.find(" Opening mailbox ") != std::string::npos;
}

// The figure the box shows: the digits before '%'.
int percentShown(const std::string& box) {
    const std::size_t percent = box.find('%');
    const std::size_t start = box.find_last_of(' ', percent) + 1;
    return std::stoi(box.substr(start, percent - start));
}

// Opens a file with the clock moving `step` milliseconds at each read of it, so that the
// opening takes that long per report; returns the reads.
std::vector<ClockRead> openWatched(MailApp& m, const std::string& path, std::uint64_t step) {
    std::vector<ClockRead> reads;
    std::uint64_t now = m.screen->clockMs();
    m.screen->beforeClockRead = [&] {
        m.screen->advanceClock(step);
        now += step;
        reads.push_back({now, m.screen->flushCount, boxAt(m)});
    };
    // The reads of the opening itself: the event loop that follows reads the clock for its
    // timers.
    openMailboxFile(*m.app, path);
    m.screen->beforeClockRead = nullptr;
    m.run();
    return reads;
}

TEST(OpenProgressTest, ALongOpeningShowsItsProgressAndLeavesTheScreenWhole) {
    TestFile file(longMailbox());
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file.path()));
    // The same opening with the clock standing still shows no box.
    MailApp still;
    still.run();
    const std::vector<ClockRead> stillReads = openWatched(still, file.path(), 0);
    ASSERT_GE(stillReads.size(), 10u);
    for (const ClockRead& read : stillReads) {
        EXPECT_FALSE(showsBox(read.box)) << read.box;
    }

    MailApp m;
    m.run();
    const std::vector<ClockRead> reads = openWatched(m, file.path(), stepMs);
    // One read when the opening starts and one per report of the scan, the last at the end.
    ASSERT_EQ(reads.size(), stillReads.size());
    const std::uint64_t start = reads.front().ms;
    std::vector<std::uint64_t> drawnAt;
    std::string lastBox;
    for (std::size_t i = 1; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        // What read i sees is what report k = i - 1 left (read 0 is the start).
        const ClockRead& before = reads[i - 1];
        const ClockRead& seen = reads[i];
        if (before.ms - start < OpenProgress::showAfterMs) {
            EXPECT_FALSE(showsBox(seen.box)) << seen.box;
            EXPECT_EQ(seen.flushes, before.flushes);
            continue;
        }
        ASSERT_TRUE(showsBox(seen.box)) << seen.box;
        EXPECT_NE(seen.box.find("Reading " + file.path().substr(file.path().rfind('/') + 1)),
                  std::string::npos)
            << seen.box;
        if (seen.flushes == before.flushes) {
            EXPECT_EQ(seen.box, lastBox);
            continue;
        }
        // Report k comes after at least k steps of the scan and less than k steps and k
        // megabytes: the box shows the part of the file read by then.
        drawnAt.push_back(before.ms);
        const int percent = percentShown(seen.box);
        const auto k = static_cast<std::int64_t>(i - 1);
        EXPECT_GE(percent, k * ScanProgress::stepBytes * 100 / size);
        EXPECT_LE(percent, k * (ScanProgress::stepBytes + (1 << 20)) * 100 / size);
        EXPECT_NE(seen.box, lastBox);
        lastBox = seen.box;
    }
    // Shown at the first report after half a second, then at most every quarter second.
    ASSERT_GE(drawnAt.size(), 3u);
    EXPECT_EQ(drawnAt.front(), start + 4 * stepMs);
    for (std::size_t i = 1; i < drawnAt.size(); ++i) {
        EXPECT_EQ(drawnAt[i] - drawnAt[i - 1], 2 * stepMs);
    }

    // Afterwards the screen is the one the quick opening left, windows and all.
    EXPECT_EQ(belowMenuBar(m), belowMenuBar(still));
    ASSERT_EQ(m.windows().size(), 2u);
    EXPECT_NE(dynamic_cast<TMsgWindow*>(m.front()), nullptr);
    EXPECT_TRUE(m.front()->getState(sfSelected));
}

TEST(OpenProgressTest, ALongOpeningOfAnInvalidFileLeavesTheScreenWhole) {
    TestFile file(longNonMailbox());
    MailApp m;
    m.run();
    const std::string before = belowMenuBar(m);
    std::string error;
    m.screen->pushAction([&] { error = belowMenuBar(m); });
    m.screen->pushKey(kbEnter);
    const std::vector<ClockRead> reads = openWatched(m, file.path(), stepMs);
    bool shown = false;
    for (const ClockRead& read : reads) {
        shown = shown || showsBox(read.box);
    }
    EXPECT_TRUE(shown);
    // The error stands alone, and after it the screen is as before.
    EXPECT_NE(error.find("Invalid mailbox file"), std::string::npos) << error;
    EXPECT_EQ(error.find("Opening mailbox"), std::string::npos) << error;
    EXPECT_EQ(error.find("Reading"), std::string::npos) << error;
    EXPECT_EQ(belowMenuBar(m), before);
    EXPECT_TRUE(m.windows().empty());
}

} // namespace
