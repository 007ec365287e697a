/*
 * Checks the dated trailer at the end of an outgoing file. findTrailerDate() locates the date in
 * the last line; renewTrailer() puts today's date there, or adds a whole trailer when the last
 * line is not a dated one. The tests write a file into the send directory, run one of these
 * functions and compare every byte that is left.
 */
#include "compose/outgoing_trailer.h"
#include "compose/send_directory.h"
#include "compose_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

// These 27 bytes, including the blank at the end, mark a dated line. Whatever follows them counts
// as the date, even "some other words".
const std::string dated = "Message written offline on ";
const std::string today = "Message written offline on March 5, 1996";

class OutgoingTrailerTest : public ComposeTest {};

TEST_F(OutgoingTrailerTest, OnlyTheDateOfADatedLastLineIsRenewed) {
    const std::string body = "Subject: x\r\n\r\nBody.\r\n\r\nAnn\r\n\r\n";
    // Today's date is far shorter than these 5000 bytes, so the file has to shrink; a mere
    // overwrite would leave old bytes behind the new date.
    const std::string longTail(5000, 'x');
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {body + dated + "January 1, 1990", body + today},
        // The line end that an editor added stays.
        {body + dated + "January 1, 1990\r\n", body + today + "\r\n"},
        {body + dated + "January 1, 1990\n", body + today + "\n"},
        {body + dated + "some other words", body + today},
        {dated, today},
        {dated + "1990", today},
        // A last line longer than a read from the end.
        {body + dated + longTail, body + today},
        // No dated last line: the trailer as a new message gets it.
        {body + dated + "January 1, 1990\r\nP.S. more",
         body + dated + "January 1, 1990\r\nP.S. more" + plainTrailer()},
        {body + dated + "January 1, 1990\r\n\r\n",
         body + dated + "January 1, 1990\r\n\r\n" + plainTrailer()},
        {body + "message written offline on May 1, 1990",
         body + "message written offline on May 1, 1990" + plainTrailer()},
        {body + "Message written offline", body + "Message written offline" + plainTrailer()},
        {"", plainTrailer()},
    };
    // One line end after the date still belongs to the dated line. A second one makes the last
    // line an empty one, so a new trailer is added and the old date stays.
    const SendDirectory directory;
    for (const auto& c : cases) {
        dir.write("sent/ANN.001", c.before);
        EXPECT_EQ(renewTrailer(directory, "ANN.001"), TrailerResult::written) << c.before;
        EXPECT_EQ(sent("ANN.001"), c.after) << c.before;
    }
}

// The start is a byte offset in the file: "a\r\n" takes 3 bytes and the prefix 27, so the date
// begins at 30.
TEST_F(OutgoingTrailerTest, TheDatePlaceIsAfterThePrefixOfTheLastLine) {
    const struct {
        std::string text;
        std::optional<std::int64_t> start;
        std::string lineEnd;
    } cases[] = {
        {"a\r\n" + dated + "X", 3 + 27, ""},
        {"a\n" + dated + "X\r\n", 2 + 27, "\r\n"},
        {dated + "\n", 27, "\n"},
        {"a\r\nb", std::nullopt, ""},
        {"\n", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        dir.write("sent/T", c.text);
        const int fd = SendDirectory().openForReading("T");
        const std::optional<TrailerDatePlace> place = findTrailerDate(fd);
        ::close(fd);
        // Stops the test on a mismatch, so that *c.start is only read when it holds a value.
        ASSERT_EQ(place.has_value(), c.start.has_value()) << c.text;
        if (place) {
            EXPECT_EQ(place->dateStart, *c.start) << c.text;
            EXPECT_EQ(place->lineEnd, c.lineEnd) << c.text;
        }
    }
    EXPECT_FALSE(findTrailerDate(-1));
}

TEST_F(OutgoingTrailerTest, AMissingFileIsMadeWithTheTrailerAndALinkIsNotWrittenThrough) {
    const SendDirectory directory;
    EXPECT_EQ(renewTrailer(directory, "ANN.001"), TrailerResult::written);
    EXPECT_EQ(sent("ANN.001"), plainTrailer());
    // The target ends in an old date, so both a renewal and an added trailer written through the
    // link would change it.
    dir.write("theirs", dated + "January 1, 1990");
    ASSERT_EQ(::symlink(dir.file("theirs").c_str(), dir.file("sent/ANN.002").c_str()), 0);
    EXPECT_EQ(renewTrailer(directory, "ANN.002"), TrailerResult::notWritten);
    EXPECT_EQ(appendTrailer(directory, "ANN.002"), TrailerResult::notWritten);
    EXPECT_EQ(dir.read("theirs"), dated + "January 1, 1990");
}

} // namespace
