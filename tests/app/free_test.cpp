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
    void draw() override { drawFigure(figure); }
    std::uint64_t figure;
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

TEST(FreeTest, TheFigureIsRedrawnOnEveryIdleCall) {
    MailApp m;
    m.run();
    // Something drew over it; the next idle call puts the figure back.
    m.app->freeView->writeChar(0, 0, 'x', 1, 20);
    ASSERT_EQ(m.screen->rowText(0, 60, 20), std::string(20, 'x'));
    m.run();
    expectFigureAt(m, 60, 80);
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
