// What wrenquill-import writes for a message: expected bytes written by hand from the rules of
// the reader's mailbox format.

#include "import_harness.h"

#include <gtest/gtest.h>

namespace {

// One mbox and the complete mailbox it must become. The test below accepts a case only with an
// empty error stream and status 0, so input that makes the importer report something cannot be
// listed here.
struct ConversionCase {
    const char* name;
    std::string input;
    // Chooses how quoting is undone. With false only ">From " loses its mark and ">>From " stays
    // as it is; with true a line with one or more marks before "From " loses one, so ">>From "
    // becomes ">From ".
    bool mboxrd;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConversionCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ImportConversionTest, WritesTheReadersForm) {
    const ConversionCase& c = GetParam();
    TempDir dir;
    dir.write("in.mbox", c.input);
    const ImportRun run = runImport(dir, {"in.mbox"}, "out.ELM", c.mboxrd);
    // None of the three checks stops the test, so a failed case shows the importer's own report
    // beside the difference in bytes.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.read("out.ELM"), c.expected);
}

// Converted under both quoting rules. The wrong length of 999 has to vanish from its place, and a
// counted one ends the header. The line ">From" has no blank after the word, so neither rule takes
// its mark.
const std::string quotedMbox = "From ann@example.org Mon Jan  1 00:00:00 2024\n"
                               "From: Ann <ann@example.org>\n"
                               "Content-Length: 999\n"
                               "Subject: first\n"
                               "\n"
                               "Hello\n"
                               ">From the start\n"
                               ">>From quoted twice\n"
                               ">From\n"
                               "\n";

// Content-Length follows the reader's count, not the bytes: a short line counts its characters
// plus one, and a CR before the line feed adds nothing. Thus "one", an empty line and "two" with
// CR LF give 4 + 1 + 4 = 9 although they take 12 bytes. A last line without a line end gets one in
// the style of its message and counts it: "no line end" is 11 + 1 = 12. The header line to be
// folded has 8 + 250 + 1 + 251 = 510 characters and becomes lines of 258 and 252.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportConversionTest,
    ::testing::Values(
        // 6 + 15 + 20 + 6: the separator's empty line is not part of the body.
        ConversionCase{"mboxo", quotedMbox, false,
                       "From: Ann <ann@example.org>\n"
                       "Subject: first\n"
                       "Content-Length: 47\n"
                       "\n"
                       "Hello\n"
                       "From the start\n"
                       ">>From quoted twice\n"
                       ">From\n"},
        ConversionCase{"mboxrd", quotedMbox, true,
                       "From: Ann <ann@example.org>\n"
                       "Subject: first\n"
                       "Content-Length: 46\n"
                       "\n"
                       "Hello\n"
                       "From the start\n"
                       ">From quoted twice\n"
                       ">From\n"},
        // CR LF stays; an empty body becomes one empty line.
        ConversionCase{"crlf",
                       "From x\r\nSubject: crlf\r\n\r\none\r\n\r\ntwo\r\n\r\n"
                       "From y\r\nSubject: empty\r\n\r\n",
                       false,
                       "Subject: crlf\r\nContent-Length: 9\r\n\r\none\r\n\r\ntwo\r\n"
                       "Subject: empty\r\nContent-Length: 1\r\n\r\n\r\n"},
        ConversionCase{"empty body before the next message",
                       "From x\nSubject: a\n\nFrom y\nSubject: b\n\n\nFrom z\nSubject: c\n\n\n\n",
                       false,
                       "Subject: a\nContent-Length: 1\n\n\n"
                       "Subject: b\nContent-Length: 1\n\n\n"
                       "Subject: c\nContent-Length: 1\n\n\n"},
        ConversionCase{"last line without a line end", "From x\nSubject: end\n\nno line end", false,
                       "Subject: end\nContent-Length: 12\n\nno line end\n"},
        ConversionCase{"last line without a line end, crlf", "From x\r\nSubject: end\r\n\r\nlast",
                       false, "Subject: end\r\nContent-Length: 5\r\n\r\nlast\r\n"},
        ConversionCase{"every content-length field goes, continuations too",
                       "From x\ncontent-length: 5\nSubject: cl\nContent-Length:\n 77\n"
                       "Content-Length : 3\nX-After: kept\n\tfolded\n\nbody\n",
                       false, "Subject: cl\nX-After: kept\n\tfolded\nContent-Length: 5\n\nbody\n"},
        // 510 counts 511 and an empty piece 1; 511 counts 511 + 2; 1020 counts 511 + 511 + 1.
        ConversionCase{"long lines",
                       "From x\nSubject: long\n\n" + letters(510) + "\n" + letters(511) + "\n" +
                           letters(1020) + "\n",
                       false,
                       "Subject: long\nContent-Length: 2048\n\n" + letters(510) + "\n" +
                           letters(511) + "\n" + letters(1020) + "\n"},
        // 509 and CR: a piece of 510 ending in CR counts 510, the empty piece 1; 510 and CR:
        // 511 and the piece "\r" 1.
        ConversionCase{"long lines, crlf",
                       "From x\r\nSubject: long\r\n\r\n" + letters(509) + "\r\n" + letters(510) +
                           "\r\n",
                       false,
                       "Subject: long\r\nContent-Length: 1023\r\n\r\n" + letters(509) + "\r\n" +
                           letters(510) + "\r\n"},
        // A header line of 510 characters would give the reader an empty piece, which ends
        // the header: it is folded before its last blank.
        ConversionCase{
            "header line folded",
            "From x\nX-Long: " + letters(250) + " " + letters(251) + "\nSubject: f\n\nb\n", false,
            "X-Long: " + letters(250) + "\n " + letters(251) +
                "\nSubject: f\nContent-Length: 2\n\nb\n"},
        ConversionCase{"leading empty lines and a header of one Content-Length",
                       "\n\r\nFrom x\nContent-Length: 1\n\n\n\nFrom y\nS: 1\n\nz\n", false,
                       "Content-Length: 1\n\n\n"
                       "S: 1\nContent-Length: 2\n\nz\n"}));

} // namespace
