/*
 * Runs the built mailbox-dump program as a child process on small mailbox files and compares its
 * exit status, standard output and standard error with literal text. Calls go through dump(),
 * which puts the program's path before the arguments, or straight to runProgram(). The fixture
 * checks before each test that the program exists. The output begins with one tab-separated line
 * per message in sorted order; -b adds the header and body lines of one message, so tests of those
 * lines cut the output at the first H that a tab follows.
 */
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string tool = std::string(WQ_BINARY_DIR) + "/tools/mailbox-dump";
// Ends with a slash so that tests can append a file name; used alone it names the directory
// itself.
const std::string data = std::string(WQ_TEST_DATA_DIR) + "/mailbox/";

// The tool run with the arguments, without a shell.
ProgramResult dump(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), tool);
    return runProgram(arguments, "");
}

class MailboxDumpTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing program gives one
    // clear message instead of wrong output.
    void SetUp() override {
        struct stat info {};
        if (::stat(tool.c_str(), &info) != 0) {
            FAIL() << "mailbox-dump is not built";
        }
    }
};

TEST_F(MailboxDumpTest, OneLinePerMessageInTheCollectionsOrder) {
    ProgramResult result = dump({data + "crlf.ELM"});
    EXPECT_EQ(result.exitCode, 0);
    // Fields in order: index, offset in the file, header lines, body lines, widest body line, two
    // flags, six date parts, then sender, from, reply-to, subject and date text. Message 0 has the
    // width 18 from "Lunch at noon, ok?". The date parts are in UTC, so 10:00 +0100 gives hour 9,
    // and 1995 is code 3. The second subject loses its "Re: ", and its missing Reply-To prints as
    // \N.
    EXPECT_EQ(result.out, "0\t0\t7\t3\t18\t0\t0\t3\t6\t12\t9\t0\t0\tann@example.org\t"
                          "Ann Smith <ann@example.org>\tann.smith@example.org\tLunch\t"
                          "Mon, 12 Jun 1995 10:00:00 +0100\n"
                          "1\t265\t5\t2\t5\t0\t0\t3\t6\t12\t10\t0\t0\tbob@example.org\t"
                          "Bob <bob@example.org>\t\\N\tLunch\tMon, 12 Jun 1995 11:00:00 +0100\n");
}

TEST_F(MailboxDumpTest, LinesOfOneMessageAfterTheMessageLines) {
    ProgramResult result = dump({"-b", "1", data + "crlf.ELM"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string& out = result.out;
    std::size_t start = out.find("H\t");
    // Without this stop, substr would throw on npos when no header line was printed.
    ASSERT_NE(start, std::string::npos);
    // Header lines print as the file has them, so the subject keeps the "Re: " that the message
    // line drops.
    EXPECT_EQ(out.substr(start), "H\tFrom: Bob <bob@example.org>\n"
                                 "H\tSender: bob@example.org\n"
                                 "H\tSubject: Re: Lunch\n"
                                 "H\tDate: Mon, 12 Jun 1995 11:00:00 +0100\n"
                                 "H\tContent-Length: 10\n"
                                 "0\tFine.\n"
                                 "0\tBob\n");
}

TEST_F(MailboxDumpTest, BodyLinesStopAtTheBodyEvenWhenTheBlockGoesOn) {
    // Message 0's block also holds the empty line and message 1's lines; none of them print.
    ProgramResult result = dump({"-b", "0", data + "crlf.ELM"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string& out = result.out;
    std::size_t start = out.find("H\t");
    ASSERT_NE(start, std::string::npos);
    // The "From " line at the top counts as a header line, which makes the 7 of the message line.
    // Content-Length 31 is 8 + 19 + 4: the three body lines with one byte for each line end.
    EXPECT_EQ(out.substr(start), "H\tFrom ann@example.org Mon Jun 12 10:00:00 1995\n"
                                 "H\tFrom: Ann Smith <ann@example.org>\n"
                                 "H\tSender: ann@example.org\n"
                                 "H\tReply-To: Ann Smith <ann.smith@example.org>\n"
                                 "H\tSubject: Lunch\n"
                                 "H\tDate: Mon, 12 Jun 1995 10:00:00 +0100\n"
                                 "H\tContent-Length: 31\n"
                                 "0\tHi Bob,\n"
                                 "0\tLunch at noon, ok?\n"
                                 "0\tAnn\n");
}

TEST_F(MailboxDumpTest, IndexPastTheLastMessagePrintsOnlyTheMessageLines) {
    std::string all = dump({data + "crlf.ELM"}).out;
    // The mailbox holds messages 0 and 1, so 2 is the first index past the end; it is no error.
    ProgramResult result = dump({"-b", "2", data + "crlf.ELM"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string& past = result.out;
    EXPECT_EQ(past, all);
    EXPECT_EQ(past.find("H\t"), std::string::npos);
}

TEST_F(MailboxDumpTest, TextsAreEscaped) {
    ProgramResult result = dump({"-t", "1995-06-12", "-b", "0", data + "escapes.ELM"});
    EXPECT_EQ(result.exitCode, 0);
    // The widest body line is "\tq\\x": its tab to column 8 and three characters.
    EXPECT_EQ(result.out, "0\t0\t3\t2\t11\t0\t0\t0\t0\t0\t0\t0\t0\t\\N\tZ\\\\Y\t\\N\t"
                          "tab\\there \\xe9t\\xe9\\x7f\t\\N\n"
                          "H\tFrom: Z\\\\Y\n"
                          "H\tSubject: tab\\there \\xe9t\\xe9\\x7f\n"
                          "H\tContent-Length: 9\n"
                          "0\t\\tq\\\\x\n"
                          "1\t> y\n");
}

// Both in the program's order, by the decoded subjects ("Bread" before "café time"); -d prints
// the sender, from and subject as the program shows them.
TEST_F(MailboxDumpTest, DecodedValuesWithDAndTheFileValuesWithout) {
    // The names give the place in the file: the message at offset 107 is second there but prints
    // first.
    const std::string second = "0\t107\t3\t1\t2\t0\t0\t0\t0\t0\t0\t0\t0\t\\N\t"
                               "Ann <ann@example.org>\t\\N\tBread\t\\N\n";
    // Only the part that is the same with and without -d; from and subject follow in each
    // expectation.
    const std::string first = "1\t0\t3\t1\t2\t0\t0\t0\t0\t0\t0\t0\t0\t\\N\t";
    ProgramResult plain = dump({data + "encoded.ELM"});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, second + first +
                             "=?utf-8?q?J=C3=B6rg?= <joerg@example.de>\t\\N\t"
                             "=?iso-8859-1?q?caf=E9?= time\t\\N\n");
    ProgramResult decoded = dump({"-d", data + "encoded.ELM"});
    EXPECT_EQ(decoded.exitCode, 0);
    // Decoded texts come out as UTF-8 and are then escaped, so the ISO-8859-1 byte E9 shows as the
    // two bytes c3 a9.
    EXPECT_EQ(decoded.out, second + first +
                               "J\\xc3\\xb6rg <joerg@example.de>\t\\N\t"
                               "caf\\xc3\\xa9 time\t\\N\n");
    // -d goes anywhere before the file, also with -b.
    ProgramResult both = dump({"-b", "1", "-d", data + "encoded.ELM"});
    // With -b more lines follow the message lines, so only the beginning is compared.
    EXPECT_EQ(both.out.substr(0, decoded.out.size()), decoded.out);
    // No file was named: status 2, apart from the 1 of a file that can't be opened.
    EXPECT_EQ(dump({"-d"}).exitCode, 2);
}

TEST_F(MailboxDumpTest, TodaySetsWhatHasExpired) {
    // Expires on June 12, 1995: expired from that day on, not the day before.
    ProgramResult before = dump({"-t", "1995-06-11", data + "expires.ELM"});
    EXPECT_EQ(before.exitCode, 0);
    std::string on = dump({"-t", "1995-06-12", data + "expires.ELM"}).out;
    // Fourteen characters are the first seven one-digit fields with their tabs; the seventh is the
    // expired flag.
    EXPECT_EQ(before.out.substr(0, 14), "0\t0\t2\t1\t2\t0\t0\t");
    EXPECT_EQ(on.substr(0, 14), "0\t0\t2\t1\t2\t0\t1\t");
}

// Not a mailbox that could be opened: nothing on standard output, the reason on standard error
// and exit status 1, so that a script cannot take the file for an empty mailbox.
TEST_F(MailboxDumpTest, FileThatCannotBeOpenedIsReported) {
    TempDir dir;
    std::string fifo = dir.file("fifo.ELM");
    // A plain open of a FIFO for reading waits for a writer, and none comes here, so a program
    // that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {{data + "no-such-file.ELM", "No such file or directory"},
                          {data, "not a regular file"},
                          {fifo, "not a regular file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ProgramResult result = runProgram({tool, c.path}, "");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "mailbox-dump: " + c.path + ": " + c.reason + "\n");
    }
}

TEST_F(MailboxDumpTest, UnreadableFileIsReported) {
    // Root reads every file, so the tool runs in a child that gave up its privileges first.
    TempDir dir;
    dir.write("locked.ELM", "From: x\nContent-Length: 2\n\nab\n");
    std::string locked = dir.file("locked.ELM");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    // An expectation that fails in the child would not be recorded in this process, so the three
    // checks are folded into the child's exit code, 0 for all met.
    int code = runUnprivileged([&locked] {
        ProgramResult result = runProgram({tool, locked}, "");
        bool reported = result.err == "mailbox-dump: " + locked + ": Permission denied\n";
        return result.exitCode == 1 && result.out.empty() && reported ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(MailboxDumpTest, EmptyFileIsAnEmptyMailbox) {
    TempDir dir;
    dir.write("empty.ELM", "");
    ProgramResult result = runProgram({tool, dir.file("empty.ELM")}, "");
    // Status 0 with no output means a mailbox without messages; a file that can't be opened gives
    // 1 and a reason.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

// A MIME message (a text part and an attachment) and one without MIME fields.
const std::string mimeBody = "--b\nContent-Type: text/plain; charset=iso-8859-1\n"
                             "Content-Transfer-Encoding: quoted-printable\n\n"
                             "> caf=E9\n\tend\n--b\nContent-Type: image/png; name=dot.png\n"
                             "Content-Transfer-Encoding: base64\n\niVBORw==\n--b--\n";
// Must stay below mimeBody, since objects of one source file are initialized from top to bottom.
// The first length is computed from the body, so the second message begins exactly where the first
// ends; its own 7 counts "caf=E9" and the line end.
const std::string twoMessages =
    "From: a@x.org\nSubject: A\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n"
    "Content-Length: " +
    std::to_string(mimeBody.size()) + "\n\n" + mimeBody +
    "From: b@x.org\nSubject: B\nContent-Length: 7\n\ncaf=E9\n";

TEST_F(MailboxDumpTest, DecodedBodyLinesAreThoseTheWindowShows) {
    TempDir dir;
    dir.write("mime.ELM", twoMessages);
    ProgramResult result = dump({"-d", "-b", "0", dir.file("mime.ELM")});
    EXPECT_EQ(result.exitCode, 0);
    const std::size_t start = result.out.find("H\tContent-Length:");
    ASSERT_NE(start, std::string::npos);
    // The quoted-printable text part becomes two lines, the first marked 1 as quoted. The
    // attachment is reduced to its part number, type, name and size: the eight base64 characters
    // with two of padding hold 4 bytes.
    EXPECT_EQ(result.out.substr(start), "H\tContent-Length: " + std::to_string(mimeBody.size()) +
                                            "\n"
                                            "1\t> caf\\xc3\\xa9\n"
                                            "0\t\\tend\n"
                                            "0\t\n"
                                            "0\t[2] image/png  dot.png  4 B\n");
    // A message without MIME fields prints its own lines, as without -d.
    ProgramResult plain = dump({"-d", "-b", "1", dir.file("mime.ELM")});
    ProgramResult raw = dump({"-b", "1", dir.file("mime.ELM")});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out.substr(plain.out.find("H\t")), raw.out.substr(raw.out.find("H\t")));
    // Nothing declares quoted-printable in this message, so "=E9" stays as written.
    EXPECT_NE(raw.out.find("0\tcaf=E9\n"), std::string::npos);
    // Without -b, -d changes no body line (there are none).
    EXPECT_EQ(dump({"-d", dir.file("mime.ELM")}).out.find("H\t"), std::string::npos);
}

} // namespace
