// A send directory that fills up: a file size limit in a child stops writes part of the way,
// as a full disk would. The program ignores the limit's signal, so a write just fails; then the
// composition says so and sends nothing, and what was written stays.
#include "compose_fixture.h"
#include "tests/support/child_process.h"
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

const std::string head = "Subject: Lunch\r\n\r\n";
const std::string body = "Body line.\r\n";

class FullDiskTest : public ComposeTest {
protected:
    FullDiskTest() { useLoggingEditor(); }

    // Sends Lunch to Bob in a child whose files may grow to `limit` bytes. 0 when the boxes
    // shown were the expected ones.
    int composeInChild(rlim_t limit, const std::vector<ShownBox>& expected,
                       const std::vector<std::uint16_t>& answers) {
        return runInChild(
            [&] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit fileSize{limit, limit};
                if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
                    return 3;
                return sendLunchShowing(expected, answers);
            },
            30);
    }

    ShownBox writeFailed() const {
        return {"Error", "Was not able to write into the file:\n" + sendPath() + "ANN.001"};
    }
};

TEST_F(FullDiskTest, AHeadThatDoesNotGoInEndsTheCompositionBeforeTheEditor) {
    EXPECT_EQ(composeInChild(10, {writeFailed()}, {kbEnter}), 0);
    EXPECT_EQ(sent("ANN.001"), head.substr(0, 10));
    EXPECT_EQ(editorLog(), "");
    EXPECT_FALSE(sentExists("distrib.x"));
}

TEST_F(FullDiskTest, ATrailerThatDoesNotGoInKeepsTheMessageUnsent) {
    const std::size_t limit = head.size() + body.size() + 20;
    EXPECT_EQ(composeInChild(limit, {writeFailed()}, {kbEnter}), 0);
    EXPECT_EQ(sent("ANN.001"), head + body + plainTrailer().substr(0, 20));
    EXPECT_EQ(editorLog(), sendPath() + "ANN.001\n");
    EXPECT_FALSE(sentExists("distrib.x"));
}

TEST_F(FullDiskTest, AScriptLineThatDoesNotGoInGivesTheRetryQuestionAndLeavesNoPiece) {
    const std::string earlier(100, 'x');
    dir.write("sent/distrib.x", earlier + "\r\n");
    const ShownBox retry{"Error", "Was not able to write into the file:\n" + sendPath() +
                                      "distrib.x\nPerhaps somebody else was using it. Try again?"};
    EXPECT_EQ(composeInChild(earlier.size() + 12, {retry, retry}, {'y', 'n'}), 0);
    EXPECT_EQ(sent("distrib.x"), earlier + "\r\n");
    EXPECT_EQ(sent("ANN.001"), head + body + plainTrailer());
}

} // namespace
