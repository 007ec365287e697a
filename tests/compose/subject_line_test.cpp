/*
 * Checks reading the subject from a message's first line and replacing that line in the send
 * directory. Reading works on an open descriptor and yields an empty text where there is no
 * subject line. Replacing goes by file name, and either changes the first line alone or reports
 * false and leaves the file as it was.
 */
#include "compose/send_directory.h"
#include "compose/subject_line.h"
#include "compose_fixture.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SubjectLineTest : public ComposeTest {
protected:
    std::string subjectOf(const std::string& text) {
        dir.write("sent/ANN.001", text);
        // The descriptor stays the caller's: read does not take it over, so it is closed here
        // afterwards.
        const int fd = SendDirectory().openForReading("ANN.001");
        std::string subject = SubjectLine::read(fd);
        ::close(fd);
        return subject;
    }
};

TEST_F(SubjectLineTest, TheSubjectIsWhatFollowsSubjectOnTheFirstLine) {
    // One blank after the colon is dropped and a second one is kept; the field name must match in
    // case. In the last case readLimit counts from the start of the line, so the nine bytes of
    // "Subject: " leave readLimit - 9 for the text.
    const struct {
        std::string text;
        std::string subject;
    } cases[] = {
        {"Subject: Lunch\r\n\r\nBody\r\n", "Lunch"},
        {"Subject: Lunch\nBody\n", "Lunch"},
        {"Subject: \r\n", ""},
        {"Subject:Lunch\r\n", "Lunch"},
        {"Subject:  two blanks\r\n", " two blanks"},
        {"Subject: no line end", "no line end"},
        {"Body first\r\nSubject: Lunch\r\n", ""},
        {"subject: small letters\r\n", ""},
        {"", ""},
        {"Subject: " + std::string(5000, 'x') + "\r\n",
         std::string(SubjectLine::readLimit - 9, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(subjectOf(c.text), c.subject) << c.text.substr(0, 40);
    EXPECT_EQ(SubjectLine::read(-1), "");
}

TEST_F(SubjectLineTest, ReplacingKeepsEveryOtherByteAndTheFilesMode) {
    const std::string rest = "\r\nBody\r\n" + std::string(100000, 'b') + "\r\nlast";
    // The new line ends in CR LF even where the old one ended in LF or in nothing.
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"Subject: Lunch\r\n" + rest, "Subject: Dinner\r\n" + rest},
        {"Subject: Lunch\n" + rest, "Subject: Dinner\r\n" + rest},
        {"Subject: Lunch", "Subject: Dinner\r\n"},
        // A file whose first line is no subject line gets one in front.
        {"Body first\r\n", "Subject: Dinner\r\n\r\nBody first\r\n"},
        {"", "Subject: Dinner\r\n\r\n"},
    };
    const SendDirectory directory;
    for (const auto& c : cases) {
        dir.write("sent/ANN.001", c.before);
        ::chmod(dir.file("sent/ANN.001").c_str(), 0604);
        ASSERT_TRUE(SubjectLine::replace(directory, "ANN.001", "Dinner")) << c.before.substr(0, 20);
        EXPECT_EQ(sent("ANN.001"), c.after) << c.before.substr(0, 20);
        struct stat status {};
        ASSERT_EQ(::stat(dir.file("sent/ANN.001").c_str(), &status), 0);
        // The mask drops the file type bits and leaves the permissions, which must survive the
        // replacement.
        EXPECT_EQ(status.st_mode & 07777, 0604u);
        // No temporary file may stay behind beside the message.
        EXPECT_EQ(sentNames(), std::vector<std::string>{"ANN.001"});
    }
}

TEST_F(SubjectLineTest, AFileThatCannotBeReplacedStaysAsItWas) {
    const SendDirectory directory;
    EXPECT_FALSE(SubjectLine::replace(directory, "ANN.001", "Dinner"));
    EXPECT_EQ(sentNames(), std::vector<std::string>{});
    // A link is not read through.
    dir.write("theirs", "Subject: Theirs\r\n");
    ASSERT_EQ(::symlink(dir.file("theirs").c_str(), dir.file("sent/ANN.002").c_str()), 0);
    EXPECT_FALSE(SubjectLine::replace(directory, "ANN.002", "Dinner"));
    EXPECT_EQ(dir.read("theirs"), "Subject: Theirs\r\n");
    // A directory in which no new file can be made: the old one stays.
    dir.write("sent/ANN.003", "Subject: Lunch\r\n\r\nBody\r\n");
    ::chmod(sendPath().c_str(), 0555);
    // Root may write into a directory of mode 0555, so the attempt is made without privileges; 0
    // stands for a refused replacement.
    const int result = runUnprivileged([&] {
        return SubjectLine::replace(SendDirectory(sendPath()), "ANN.003", "Dinner") ? 1 : 0;
    });
    ::chmod(sendPath().c_str(), 0777);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(sent("ANN.003"), "Subject: Lunch\r\n\r\nBody\r\n");
}

} // namespace
