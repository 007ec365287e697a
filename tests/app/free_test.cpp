// The free-memory figure over the menu bar and how it is counted.

#include "tests/support/mail_app.h"

#include "app/free.h"
#include "app/free_memory.h"
#include "mailbox/messages_collection.h"
#include "tests/support/child_process.h"
#include "tv/keys.h"
#include "tv/mem_mgr.h"
#include "views/msg_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

using mail_test::MailApp;

// The figure as the screen shows it: blanks, then digits up to the right end.
void expectFigureAt(const MailApp& m, int from, int to) {
    const std::string cells = m.screen->rowText(0, from, to - from);
    const std::size_t firstDigit = cells.find_first_not_of(' ');
    ASSERT_NE(firstDigit, std::string::npos) << cells;
    const std::string digits = cells.substr(firstDigit);
    EXPECT_GT(firstDigit, 0u) << "no blank before the figure: " << cells;
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << cells;
    for (int x = from; x < to; ++x) {
        // The application's colour 1: blue on light gray.
        EXPECT_EQ(m.screen->attrAt(x, 0), 0x71) << x;
    }
}

// A figure of our choosing, drawn as the real one is.
class FixedFree : public TFree {
public:
    FixedFree(const TRect& bounds, std::uint64_t aFigure) : TFree(bounds), figure(aFigure) {}
    std::uint64_t figure;

protected:
    std::uint64_t measure() const override { return figure; }
};

TEST(FreeTest, TheFigureEndsInColumn79) {
    MailApp m;
    m.run();
    expectFigureAt(m, 60, 80);
    // Left of it the menu bar goes on.
    EXPECT_EQ(m.screen->attrAt(59, 0), 0x70);
}

TEST(FreeTest, OnAWiderScreenTheRestOfTheRowStaysTheMenuBars) {
    MailApp m(132, 43);
    m.run();
    expectFigureAt(m, 60, 80);
    EXPECT_EQ(m.screen->rowText(0, 80, 52), std::string(52, ' '));
    for (int x = 80; x < 132; ++x) {
        EXPECT_EQ(m.screen->attrAt(x, 0), 0x70) << x;
    }
}

TEST(FreeTest, ASixDigitFigureTakesColumns74To79) {
    MailApp m;
    m.app->insert(std::make_unique<FixedFree>(TRect(60, 0, 80, 1), 123456));
    m.run();
    EXPECT_EQ(m.screen->rowText(0, 60, 20), std::string(14, ' ') + "123456");
    EXPECT_EQ(m.screen->rowText(0, 74, 6), "123456");
}

// A figure that grows by one at every measure, so that each one shows.
class CountingFree : public TFree {
public:
    using TFree::TFree;
    int measures = 0;

protected:
    std::uint64_t measure() const override {
        return 1000 + static_cast<std::uint64_t>(++const_cast<CountingFree*>(this)->measures);
    }
};

// The application's figure replaced by a counting one.
CountingFree& countMeasures(MailApp& m) {
    m.app->destroy(m.app->freeView);
    auto* counting = new CountingFree(TRect(60, 0, 80, 1));
    m.app->insert(counting);
    m.app->freeView = counting;
    return *counting;
}

TEST(FreeTest, WithoutAMailboxTheFigureIsMeasuredOnlyWhenTheWindowsChange) {
    MailApp m;
    CountingFree& free = countMeasures(m);
    m.keys({'a', 'b'});
    // Drawn once when it came, measured once more at the first idle call.
    EXPECT_EQ(free.measures, 2);
    EXPECT_EQ(m.screen->rowText(0, 76, 4), "1002");
    m.keys({'c', 'd', kbDown});
    EXPECT_EQ(free.measures, 2);
    // Nothing wakes the program: it waits for input alone.
    EXPECT_EQ(m.screen->blockingTimeouts.back(), -1);
    EXPECT_EQ(m.app->ticks, 0u);
}

TEST(FreeTest, WhileAMailboxIsOpenTheFigureFollowsOnceASecond) {
    MailApp m;
    mail_test::TestFile mailbox(mail_test::numberedMailbox(3));
    CountingFree& free = countMeasures(m);
    m.screen->idleLimitMs = 0; // time passes only where the test lets it
    m.run();
    const int before = free.measures;
    m.open(mailbox.path());
    // The windows came: measured at once, and the program now wakes once a second.
    EXPECT_EQ(free.measures, before + 1);
    EXPECT_NE(m.app->ticks, 0u);
    EXPECT_EQ(m.screen->blockingTimeouts.back(), 1000);
    // Each scripted event takes a millisecond of the screen's clock.
    m.screen->pushAction([&] { m.screen->advanceClock(998); });
    m.keys({'x'});
    EXPECT_EQ(free.measures, before + 1);
    m.screen->pushAction([&] { m.screen->advanceClock(1); });
    m.keys({'x'});
    EXPECT_EQ(free.measures, before + 2);
    EXPECT_EQ(m.screen->rowText(0, 76, 4), std::to_string(1000 + free.measures));
    // Once closed, measured again, and the program waits for input alone.
    m.keys({kbAltF3, kbAltF3});
    EXPECT_TRUE(m.windows().empty());
    EXPECT_EQ(free.measures, before + 3);
    EXPECT_EQ(m.app->ticks, 0u);
    EXPECT_EQ(m.screen->blockingTimeouts.back(), -1);
}

TEST(FreeTest, AFigureThatDidNotChangeIsNotDrawnAgain) {
    MailApp m;
    auto* fixed = new FixedFree(TRect(60, 0, 80, 1), 42);
    m.app->insert(fixed);
    m.run();
    EXPECT_EQ(m.screen->rowText(0, 60, 20), std::string(18, ' ') + "42");
    // Something drew over the view's cells: an update with the same figure leaves them.
    fixed->writeChar(0, 0, 'x', 1, 20);
    fixed->update();
    EXPECT_EQ(m.screen->rowText(0, 60, 20), std::string(20, 'x'));
    fixed->figure = 4321;
    fixed->update();
    EXPECT_EQ(m.screen->rowText(0, 60, 20), std::string(16, ' ') + "4321");
}

#if !defined(WQ_SANITIZED)
// Under a limit of the address space the room left under it bounds the figure, and memory
// taken and given back moves the figure down and up by as much. The chunk is large and the
// tolerance small, so that /proc's kB read as 1,000 bytes (2.3% off) would show.
TEST(FreeMemoryTest, FollowsMemoryTakenAndGivenBackUnderALimit) {
    const int result = runInChild(
        [] {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            FILE* status = std::fopen("/proc/self/status", "r");
            if (status == nullptr)
                return 10;
            char line[256];
            unsigned long long sizeKb = 0;
            while (std::fgets(line, sizeof line, status) != nullptr) {
                if (std::strncmp(line, "VmSize:", 7) == 0)
                    sizeKb = std::strtoull(line + 7, nullptr, 10);
            }
            std::fclose(status);
            constexpr std::uint64_t room = 512ull << 20;
            limit.rlim_cur = sizeKb * 1024 + room;
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                return 11;
            const std::uint64_t before = totalFreeMemory();
            if (before > room + (64ull << 20))
                return 12;
            constexpr std::size_t chunk = 256u << 20;
            auto taken = std::make_unique<std::vector<char>>(chunk, 'x');
            const std::uint64_t during = totalFreeMemory();
            taken.reset();
            const std::uint64_t after = totalFreeMemory();
            const auto near = [](std::uint64_t a, std::uint64_t b) {
                const std::uint64_t slack = 1u << 20;
                return a + slack >= b && b + slack >= a;
            };
            if (!near(before - during, chunk))
                return 13;
            if (!near(after, before))
                return 14;
            return 0;
        },
        20);
    EXPECT_EQ(result, 0);
}
#endif

TEST(OutOfMemoryTest, ARefusedWindowGivesTheOutOfMemoryBox) {
    MailApp m;
    mail_test::TestFile mailbox(mail_test::numberedMailbox(2));
    std::string box;
    m.screen->pushAction([&] {
        auto messages = std::make_shared<TMessagesCollection>(mailbox.path(), lowMemory, nullptr);
        // A failed allocation took the safety pool: both windows are refused.
        std::get_new_handler()();
        showMailbox(*m.app, messages);
    });
    m.screen->pushAction([&] { box = m.rows(1, 23); });
    m.screen->pushKey(kbEnter);
    m.screen->pushKey(kbEnter);
    m.run();
    EXPECT_NE(box.find("Error"), std::string::npos) << box;
    EXPECT_NE(box.find("Out of memory."), std::string::npos) << box;
    EXPECT_TRUE(m.windows().empty());
    EXPECT_EQ(m.app->commands, (std::vector<std::uint16_t>{}));
}

} // namespace
