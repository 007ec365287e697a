/*
 * Checks what MessageDecoder shows and saves for whole messages: fixture files with hand-written
 * results, and messages built in the tests for limits and choices between parts. A MessageFile
 * opens a file and hands out decoders over all its bytes; linesOf() and partsOf() turn a result
 * into text to compare. The fixture test also saves each listed part again and compares the byte
 * count with the listed size. The built messages go through a TempMailbox first, because a decoder
 * reads from a descriptor. MimeLibrary::initialise() runs once per suite, ahead of its tests.
 */
#include "mime/message_decoder.h"
#include "mime/mime_library.h"
#include "tests/support/temp_mailbox.h"
#include "tv/cell_text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// WQ_TEST_DATA_DIR is a macro that the build has to define as a string.
std::string dataPath(const std::string& name) {
    return std::string(WQ_TEST_DATA_DIR) + "/mime/" + name;
}

// Returns false and leaves the text alone if the file cannot be opened, which the fixture test
// uses to tell that a .parts file does not exist. Binary mode keeps line ends and odd bytes as
// they are.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// A fixture message, open for reading.
class MessageFile {
public:
    // If the open or fstat fails, size_ stays 0; open() reports only a failed open, so tests
    // assert it before they decode.
    explicit MessageFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {
        struct stat info {};
        if (fd_ >= 0 && ::fstat(fd_, &info) == 0) {
            size_ = info.st_size;
        }
    }
    ~MessageFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // The message is the whole file, from offset 0 to its size. The destructor closes the
    // descriptor, so use a decoder only while this object lives.
    MessageDecoder decoder() const { return MessageDecoder(fd_, 0, size_, cellWidth); }
    bool open() const { return fd_ >= 0; }

private:
    int fd_;
    std::int64_t size_ = 0;
};

std::string linesOf(const DecodedMessage& message) {
    std::string text;
    for (const BodyLine& line : message.lines) {
        text += line.text + '\n';
    }
    return text;
}

// One line for each part with tabs between the fields, the exact form of the .parts files. A part
// without a name leaves two tabs side by side.
std::string partsOf(const DecodedMessage& message) {
    std::string text;
    for (const MessagePart& part : message.parts) {
        text += std::to_string(part.number) + '\t' + part.type + '\t' + part.name + '\t' +
                std::to_string(part.size) + '\n';
    }
    return text;
}

// Serves both TEST_P and TEST_F. The TEST_F tests run without a parameter, so they must not call
// GetParam().
class DecodedFixtureTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { MimeLibrary::initialise(); }
};

// Each NAME.eml beside its NAME.txt, the lines that the rules give, written by hand, and for
// some a NAME.parts: number, type, name and size of every part.
TEST_P(DecodedFixtureTest, ShowsTheTextTheRulesGive) {
    const std::string name = GetParam();
    MessageFile file(dataPath(name + ".eml"));
    ASSERT_TRUE(file.open()) << name;
    std::optional<DecodedMessage> decoded = file.decoder().decode();
    ASSERT_TRUE(decoded.has_value()) << name;
    std::string expected;
    ASSERT_TRUE(readFile(dataPath(name + ".txt"), expected)) << name;
    EXPECT_EQ(linesOf(*decoded), expected) << name;
    std::string expectedParts;
    // The .parts file is optional: without one the list of parts is not compared, but the sizes
    // are still checked below.
    if (readFile(dataPath(name + ".parts"), expectedParts)) {
        EXPECT_EQ(partsOf(*decoded), expectedParts) << name;
    }
    // Every listed size is what saving the part writes.
    for (const MessagePart& part : decoded->parts) {
        // Each part is saved by a new decoder that has not decoded the message before, so
        // writePart() has to find the part by its number alone. Both the count returned and the
        // bytes handed to the sink must match the size.
        std::string saved;
        const std::int64_t written =
            file.decoder().writePart(part.number, [&saved](std::string_view piece) {
                saved += piece;
                return true;
            });
        EXPECT_EQ(written, part.size) << name << " part " << part.number;
        EXPECT_EQ(static_cast<std::int64_t>(saved.size()), part.size) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DecodedFixtureTest,
                         ::testing::Values("qp-soft-breaks", "base64-lines", "iso-8859-1",
                                           "windows-1252", "koi8-r", "utf-8", "unknown-charset",
                                           "nested-multipart", "html-only", "bashrc-attachment",
                                           "unclosed-boundary", "deep-nesting", "python-msg-10",
                                           "python-msg-28", "python-msg-45"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // GoogleTest does not accept "-" in a test's name, so "koi8-r"
                             // becomes "koi8_r". Two fixtures that differ only in "-" and "_"
                             // would collide.
                             for (char& c : name) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// A text part inside multiparts nested `depth` deep in all (the text part counted).
std::string nested(int depth) {
    // Needs a depth of at least 2, as the outermost multipart is written here in any case. Depth 3
    // gives b1, then b2 from the loop, then the text part inside b2.
    std::string text = "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b1\n\n";
    for (int i = 2; i < depth; ++i) {
        text += "--b" + std::to_string(i - 1) + "\nContent-Type: multipart/mixed; boundary=b" +
                std::to_string(i) + "\n\n";
    }
    text += "--b" + std::to_string(depth - 1) + "\nContent-Type: text/plain\n\ninside\n";
    // Boundaries are closed from the innermost outwards, so that each multipart ends before the
    // one around it.
    for (int i = depth - 1; i >= 1; --i) {
        text += "--b" + std::to_string(i) + "--\n";
    }
    return text;
}

std::string decodedLines(const std::string& message) {
    TempMailbox file(message);
    MessageFile open(file.path());
    std::optional<DecodedMessage> decoded = open.decoder().decode();
    // The marker keeps a message that gave no result apart from one that decoded to no lines.
    return decoded ? linesOf(*decoded) : "(nothing)";
}

// The text part counts as a level: nested(32) is 31 multiparts around a text at level 32, the last
// one shown. One level more puts the note in place of the text.
TEST_F(DecodedFixtureTest, PartsDownToDepthThirtyTwoAreShown) {
    EXPECT_EQ(decodedLines(nested(32)), "inside\n");
    EXPECT_EQ(decodedLines(nested(33)), "[Parts nested deeper than 32 are not shown]\n");
}

TEST_F(DecodedFixtureTest, AnAlternativeShowsItsPlainPartElseItsHtmlPart) {
    const std::string head =
        "MIME-Version: 1.0\nContent-Type: multipart/alternative; boundary=a\n\n";
    const std::string plain = "--a\nContent-Type: text/plain\n\nplain\n";
    const std::string html = "--a\nContent-Type: text/html\n\n<p>html</p>\n";
    // The HTML part sits one level further down, inside multipart/related, and must still count as
    // the HTML alternative.
    const std::string related = "--a\nContent-Type: multipart/related; boundary=r\n\n--r\n"
                                "Content-Type: text/html\n\n<b>related</b>\n--r--\n";
    // A text type that is neither plain nor HTML, so it is passed over when HTML is there. Its
    // size is 4, as the line end before the next boundary belongs to the boundary.
    const std::string rich = "--a\nContent-Type: text/enriched\n\nrich\n";
    // HTML stands first here and the plain part still wins, so the choice goes by type and not by
    // position.
    EXPECT_EQ(decodedLines(head + html + plain + "--a--\n"), "plain\n");
    EXPECT_EQ(decodedLines(head + rich + html + "--a--\n"), "html\n");
    EXPECT_EQ(decodedLines(head + rich + related + "--a--\n"), "related\n");
    // Neither: every alternative as it would be shown in a mixed part.
    EXPECT_EQ(decodedLines(head + rich + "--a\nContent-Type: image/png\n\nxy\n--a--\n"),
              "[1] text/enriched  4 B\n[2] image/png  2 B\n");
}

TEST_F(DecodedFixtureTest, TextPast64MiBIsCutAndTheRestOfTheMessageIsStillListed) {
    // 65 MiB of text in lines of 1,023 characters, then an attachment.
    std::string message = "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
                          "--b\nContent-Type: text/plain\n\n";
    const std::string line = std::string(1023, 'x') + "\n";
    const int lines = 65 * 1024;
    // Reserves the full size at once, so the message of over 65 MiB is not copied again and again
    // as it grows; the 200 bytes leave room for the attachment's part.
    message.reserve(message.size() + line.size() * lines + 200);
    for (int i = 0; i < lines; ++i) {
        message += line;
    }
    message += "--b\nContent-Type: image/png\nContent-Transfer-Encoding: base64\n\nAAAA\n--b--\n";
    TempMailbox file(message);
    MessageFile open(file.path());
    std::optional<DecodedMessage> decoded = open.decoder().decode();
    ASSERT_TRUE(decoded.has_value());
    // 64 MiB hold 65,536 lines of 1,024 bytes with their line ends; the note ends the text.
    ASSERT_EQ(decoded->lines.size(), 64u * 1024 + 1);
    EXPECT_EQ(decoded->lines.back().text, "[Text cut at 64 MiB]");
    // The cut falls exactly on a line end: the last line kept, index 65,535, is whole.
    EXPECT_EQ(decoded->lines[64 * 1024 - 1].text, std::string(1023, 'x'));
    // The limit holds for the text shown, not for the parts: the first keeps its full size of
    // 66,560 * 1,024 - 1 bytes, and the one behind it is still found.
    ASSERT_EQ(decoded->parts.size(), 2u);
    // The whole part, without its last line end (the boundary's).
    EXPECT_EQ(decoded->parts[0].size, static_cast<std::int64_t>(line.size()) * lines - 1);
    EXPECT_EQ(decoded->parts[1].size, 3);
}

// The PDF's 8 base64 characters with one "=" are 5 bytes. In the second message E9 is no valid
// UTF-8, and with no character set declared the byte reaches the line unchanged.
TEST_F(DecodedFixtureTest, ATopLevelPartThatIsNoTextIsOneLine) {
    EXPECT_EQ(decodedLines("MIME-Version: 1.0\nContent-Type: application/pdf; name=\"a.pdf\"\n"
                           "Content-Transfer-Encoding: base64\n\nJVBERi0=\n"),
              "[1] application/pdf  a.pdf  5 B\n");
    // No Content-Type: plain text, undeclared.
    EXPECT_EQ(decodedLines("MIME-Version: 1.0\n\nhello \xE9\n"), "hello \xE9\n");
}

} // namespace
