/*
 * Checks how outgoing files get their names: the MAILS setting, a period and a three-digit number
 * from a counter. OutgoingCounter is tested alone first, then openOutgoingFile(), which advances
 * the shared outgoingCounter() before each try and passes over names that exist. The counter keeps
 * its place between calls, so several tests set it or read it to see how many names were tried.
 * The last test covers isOutgoingFileName(), which recognizes such names.
 */
#include "compose/outgoing_file.h"

#include "compose_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

TEST(OutgoingCounter, CountsFromOneToNineHundredNinetyNineAndStartsAgainAtOne) {
    struct Case {
        int lastTried;
        const char* next;
    };
    // The starting values sit where the number of digits changes or the count wraps. A new counter
    // stands at 0, but advancing goes from 999 to 1, so ".000" only shows before the first
    // advance.
    for (Case c : {Case{0, ".001"}, Case{1, ".002"}, Case{9, ".010"}, Case{19, ".020"},
                   Case{99, ".100"}, Case{109, ".110"}, Case{998, ".999"}, Case{999, ".001"}}) {
        OutgoingCounter counter(c.lastTried);
        counter.advance();
        EXPECT_EQ(counter.extension(), c.next) << c.lastTried;
    }
    EXPECT_EQ(OutgoingCounter().extension(), ".000");
}

TEST(OutgoingCounter, NineHundredNinetyNineAdvancesVisitEveryNumberOnce) {
    OutgoingCounter counter;
    std::vector<std::string> seen;
    for (int i = 0; i < 999; ++i) {
        counter.advance();
        seen.push_back(counter.extension());
    }
    // Sorting puts equal names side by side, where std::unique would find them. With 999 different
    // names between ".001" and ".999", no number can be missing.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.front(), ".001");
    EXPECT_EQ(seen.back(), ".999");
    EXPECT_EQ(counter.extension(), ".999");
}

class OutgoingFileTest : public ComposeTest {
protected:
    // Writes the files directly, so the numbers are taken on disk while the counter does not move,
    // as after a restart.
    void takeNumbers(int from, int to) {
        for (int n = from; n <= to; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "sent/ANN.%03d", n);
            dir.write(name, "earlier run");
        }
    }
};

TEST_F(OutgoingFileTest, TheFirstFileOfARunIsNumberOne) {
    // The old content shows that the name is replaced, not appended to.
    std::string name = "garbage";
    auto file = openOutgoingFile(name);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(name, "ANN.001");
    file->stream() << "Subject: x\n";
    file->close();
    // The "\n" written to the stream reaches the disk as CR LF.
    EXPECT_EQ(sent("ANN.001"), "Subject: x\r\n");
    EXPECT_EQ(sentNames(), std::vector<std::string>{"ANN.001"});
}

TEST_F(OutgoingFileTest, NamesLeftByAnEarlierRunAreSkippedOneTryEach) {
    takeNumbers(1, 5);
    std::string name;
    auto file = openOutgoingFile(name);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(name, "ANN.006");
    // Six tries: the counter stands at the name created.
    EXPECT_EQ(outgoingCounter().extension(), ".006");
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(sent("ANN.00" + std::to_string(n)), "earlier run");
}

TEST_F(OutgoingFileTest, TheNextCallGoesOnAfterTheLastNameTried) {
    takeNumbers(1, 5);
    std::string name;
    ASSERT_NE(openOutgoingFile(name), nullptr);
    ASSERT_EQ(name, "ANN.006");
    // Number 1 is free again, but the next call takes 7: the search goes on from the counter and
    // does not look for gaps.
    ASSERT_EQ(std::remove((sendPath() + "ANN.001").c_str()), 0);
    ASSERT_NE(openOutgoingFile(name), nullptr);
    EXPECT_EQ(name, "ANN.007");
    EXPECT_FALSE(sentExists("ANN.001"));
}

TEST_F(OutgoingFileTest, NumberNineHundredNinetyNineIsFollowedByNumberOne) {
    outgoingCounter() = OutgoingCounter(998);
    std::string name;
    ASSERT_NE(openOutgoingFile(name), nullptr);
    EXPECT_EQ(name, "ANN.999");
    ASSERT_NE(openOutgoingFile(name), nullptr);
    EXPECT_EQ(name, "ANN.001");
}

TEST_F(OutgoingFileTest, AllNamesTakenFailsAfterExactlyNineHundredNinetyNineTries) {
    takeNumbers(1, 999);
    // From 500 the tries run 501 to 999 and then 1 to 500, 999 in all. The counter ends where it
    // began, which is why the second call fails with the same name.
    outgoingCounter() = OutgoingCounter(500);
    std::string name;
    EXPECT_EQ(openOutgoingFile(name), nullptr);
    // Each name once, ending on the one before where it began.
    EXPECT_EQ(name, "ANN.500");
    EXPECT_EQ(outgoingCounter().extension(), ".500");
    EXPECT_EQ(openOutgoingFile(name), nullptr);
    EXPECT_EQ(name, "ANN.500");
    EXPECT_EQ(sent("ANN.500"), "earlier run");
    EXPECT_EQ(sentNames().size(), 999u);
}

TEST_F(OutgoingFileTest, TheNameKeepsTheLetterCaseOfMailsAndHasNoDirectory) {
    setSetting(settings.MAILS, "MiXed");
    std::string name;
    ASSERT_NE(openOutgoingFile(name), nullptr);
    EXPECT_EQ(name, "MiXed.001");
    EXPECT_TRUE(sentExists("MiXed.001"));
}

TEST_F(OutgoingFileTest, ALinkInTheSendDirectoryIsNeverFollowed) {
    // The link's target does not exist, so opening through the link would create "elsewhere".
    // Instead the link counts as a taken name and number 2 is used.
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), (sendPath() + "ANN.001").c_str()), 0);
    std::string name;
    ASSERT_NE(openOutgoingFile(name), nullptr);
    EXPECT_EQ(name, "ANN.002");
    EXPECT_FALSE(dir.exists("elsewhere"));
}

TEST_F(OutgoingFileTest, AMissingSendDirectoryCreatesNothing) {
    setSetting(settings.SENDPATH, dir.path() + "/nowhere/");
    std::string name;
    // Starts with the other reason, so the check below proves that the call has set it.
    OutgoingFailure failure = OutgoingFailure::allTaken;
    EXPECT_EQ(openOutgoingFile(name, &failure), nullptr);
    EXPECT_EQ(failure, OutgoingFailure::sendDirectory);
    // No name was tried, so none was used up.
    EXPECT_EQ(name, "");
    EXPECT_EQ(outgoingCounter().extension(), ".000");
    EXPECT_FALSE(dir.exists("nowhere"));
}

} // namespace

namespace {

// The match is exact in letter case and length. "ANN.000" is accepted although advancing the
// counter never yields it.
TEST_F(OutgoingFileTest, OnlyMailsAPeriodAndThreeDigitsAreTheUsersNames) {
    const struct {
        const char* name;
        bool outgoing;
    } cases[] = {
        {"ANN.001", true},   {"ANN.999", true},   {"ANN.000", true},   {"ann.001", false},
        {"ANN.01", false},   {"ANN.0001", false}, {"ANN.00a", false},  {"ANN-001", false},
        {"ANNA.001", false}, {"AN.001", false},   {"XANN.001", false}, {"ANN.001.new", false},
        {"ANN.", false},     {"", false},         {"ANN.0/1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isOutgoingFileName(c.name), c.outgoing) << c.name;
}

} // namespace
