// Files and directories that may not be written. CI runs as root, for whom permissions do not
// bite, so every check runs in a child that dropped to an unprivileged uid.
#include "compose_fixture.h"
#include "tests/support/child_process.h"
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string earlierFile = "Subject: earlier\r\n\r\nkept\r\n";
const std::string earlierScript = "mail earlier@example.org <ANN.001\r\n";

// Each test starts with one message and one script line from an earlier send. A failed send must
// leave both as they are, and a new message gets the name ANN.002.
class PermissionsTest : public ComposeTest {
protected:
    PermissionsTest() {
        useLoggingEditor();
        dir.write("sent/ANN.001", earlierFile);
        dir.write("sent/distrib.x", earlierScript);
    }

    // Sends Lunch to Bob in the unprivileged child. 0 when the boxes shown were the expected
    // ones.
    int composeInChild(const std::vector<ShownBox>& expected,
                       const std::vector<std::uint16_t>& answers) {
        // Composing happens in the child process. Only its result number and the files on disk
        // come back to the test.
        return runUnprivileged([&] { return sendLunchShowing(expected, answers); });
    }
    ShownBox notWritable() const {
        return {"Error", "Can not write into the send directory:\n" + sendPath()};
    }
    void expectEarlierFilesKept() {
        EXPECT_EQ(sent("ANN.001"), earlierFile);
        EXPECT_EQ(sent("distrib.x"), earlierScript);
    }
};

TEST_F(PermissionsTest, AReadOnlySendDirectoryIsNamed) {
    ASSERT_EQ(::chmod(sendPath().c_str(), 0555), 0);
    EXPECT_EQ(composeInChild({notWritable()}, {kbEnter}), 0);
    expectEarlierFilesKept();
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"ANN.001", "distrib.x"}));
}

TEST_F(PermissionsTest, ASendDirectoryOfSomeoneElseIsNamed) {
    // The owner may still write with this mode, but the child runs under another uid and gets only
    // read and enter rights.
    ASSERT_EQ(::chmod(sendPath().c_str(), 0755), 0);
    EXPECT_EQ(composeInChild({notWritable()}, {kbEnter}), 0);
    expectEarlierFilesKept();
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"ANN.001", "distrib.x"}));
}

TEST_F(PermissionsTest, ASendDirectoryThatCannotBeEnteredIsNamed) {
    // Reading and writing are allowed but entering is not, so no file in the directory can be
    // reached by name.
    ASSERT_EQ(::chmod(sendPath().c_str(), 0666), 0);
    EXPECT_EQ(composeInChild({notWritable()}, {kbEnter}), 0);
    // The files must be reachable again before they can be compared.
    ASSERT_EQ(::chmod(sendPath().c_str(), 0777), 0);
    expectEarlierFilesKept();
}

TEST_F(PermissionsTest, AReadOnlyScriptGivesTheRetryQuestionAndKeepsTheMessage) {
    ASSERT_EQ(::chmod((sendPath() + "distrib.x").c_str(), 0444), 0);
    const ShownBox retry{"Error", "Was not able to write into the file:\n" + sendPath() +
                                      "distrib.x\nPerhaps somebody else was using it. Try again?"};
    // "y" makes a second attempt, which fails with the same box, and "n" gives up. ANN.002 is
    // complete by then, trailer included, but the script has no line for it.
    EXPECT_EQ(composeInChild({retry, retry}, {'y', 'n'}), 0);
    expectEarlierFilesKept();
    EXPECT_EQ(sent("ANN.002"), "Subject: Lunch\r\n\r\nBody line.\r\n" + plainTrailer());
}

TEST_F(PermissionsTest, AFileMadeReadOnlyInTheEditorIsNotSent) {
    // This editor leaves the text alone and only takes away the write permission. The question
    // about the unchanged message therefore comes first, and the error only after "y". No trailer
    // gets into the file.
    useEditor("chmod 444 \"$1\"");
    EXPECT_EQ(
        composeInChild({{"Confirm", "The message was not changed. Send it anyway?"},
                        {"Error", "Can not find the edited file:\n" + sendPath() + "ANN.002"}},
                       {'y', kbEnter}),
        0);
    expectEarlierFilesKept();
    EXPECT_EQ(sent("ANN.002"), "Subject: Lunch\r\n\r\n");
}

} // namespace
