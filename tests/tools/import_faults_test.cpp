// Bad input is reported with its file and byte position and skipped; good messages are still
// written, and the exit status says whether all, some or none were.

#include "import_harness.h"

#include "tests/support/child_process.h"

#include <gtest/gtest.h>

namespace {

// 28 bytes, a number the position tests below build on. It starts with its own envelope line, so
// it can follow or precede a bad message; its body "fine" and a line feed make the Content-Length
// of 5.
const std::string good = "From ok\nSubject: good\n\nfine\n";
const std::string goodOutput = "Subject: good\nContent-Length: 5\n\nfine\n";

struct FaultCase {
    const char* name;
    std::string bad;     // an mbox that is followed by the good message
    std::string message; // on standard error, after "wrenquill-import: <file>: "
};

// googletest finds this by the argument's namespace, so it must stay beside FaultCase. It prints
// the name in place of the raw bytes, some of which are binary.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportFaultTest : public ::testing::TestWithParam<FaultCase> {};

// The good message behind each bad one shows that the reader finds the next envelope again after a
// fault. Status 1 means that some messages were written and some skipped.
TEST_P(ImportFaultTest, ReportsSkipsAndGoesOn) {
    const FaultCase& c = GetParam();
    TempDir dir;
    // The bad text must end in a line feed, or the "From " of the good message would not begin a
    // line.
    dir.write("in.mbox", c.bad + good);
    const ImportRun run = runImport(dir, {"in.mbox"}, "out.ELM");
    EXPECT_EQ(run.err, "wrenquill-import: " + dir.file("in.mbox") + ": " + c.message + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "1 message written to " + dir.file("out.ELM") + ", 1 skipped\n");
    EXPECT_EQ(dir.read("out.ELM"), goodOutput);
}

// Positions count from 0 at the start of the file. "From a" with its line feed takes 7 bytes and
// "Subject: x" 11, so a bad third line is at byte 18 and a bad first header line at 7. A fault of
// the whole message is given at its envelope, byte 0. The zero byte case needs its explicit length
// of 33, since a plain literal would end at the zero. "X-Long:" and 503 letters make a line of 510
// characters without a blank to fold at.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportFaultTest,
    ::testing::Values(
        FaultCase{"no header", "From a\n\nbody\n\n", "byte 0: the message has no header; skipped"},
        FaultCase{"nothing at all", "From a\n", "byte 0: the message has no header; skipped"},
        FaultCase{"binary junk", "From a\nSubject: x\n\x01\x02\xff\xfe junk\n\nbody\n",
                  "byte 18: not a header line; skipped"},
        FaultCase{"a zero byte", std::string("From a\nSubject: x\nX-Y: a\0b\n\nbody\n", 33),
                  "byte 18: not a header line; skipped"},
        FaultCase{"continuation first", "From a\n folded\nSubject: x\n\nb\n",
                  "byte 7: not a header line; skipped"},
        FaultCase{"no empty line after the header", "From a\nSubject: x\nX-Y: z\n",
                  "byte 0: no empty line after the header; skipped"},
        FaultCase{"a header line with no place to fold it",
                  "From a\nX-Long:" + letters(503) + "\n\nb\n",
                  "byte 7: a header line that the reader would cut, with no place to fold it; "
                  "skipped"},
        FaultCase{"text before the first envelope", "not mail\n",
                  "byte 0: text before the first \"From \" line; skipped"}));

// The bad message stands between two good ones, so a position counted from the start of its own
// message would come out as 18.
TEST(ImportFaultTest, PositionIsCountedInTheWholeFile) {
    TempDir dir;
    const std::string second = "From b\nSubject: x\n\x01\n\nbody\n";
    dir.write("in.mbox", good + second + good);
    const ImportRun run = runImport(dir, {"in.mbox"}, "out.ELM");
    // The bad line lies after the first message (28 bytes) and 18 bytes of the second.
    EXPECT_EQ(run.err, "wrenquill-import: " + dir.file("in.mbox") +
                           ": byte 46: not a header line; skipped\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(dir.read("out.ELM"), goodOutput + goodOutput);
}

// The envelope line is dropped from the output but still counts for the position: 7 bytes for it
// and 11 for the subject line give 18.
TEST(ImportFaultTest, MessageFileFaultsCountFromTheirFirstByte) {
    TempDir dir;
    dir.write("bad.eml", "From x\nSubject: y\n\x7f\x7f\n\nbody\n");
    dir.write("good.eml", "Subject: good\n\nfine\n");
    const ImportRun run = runImport(dir, {"bad.eml", "good.eml"}, "out.ELM");
    EXPECT_EQ(run.err, "wrenquill-import: " + dir.file("bad.eml") +
                           ": byte 18: not a header line; skipped\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(dir.read("out.ELM"), goodOutput);
}

TEST(ImportFaultTest, NothingReadableWritesNothingAndEndsWithTwo) {
    TempDir dir;
    dir.write("text.mbox", "Dear Ann,\nthis is not a mailbox.\n");
    // The length of 16 keeps the zero bytes, at the first of which the string would otherwise end.
    dir.write("binary.mbox", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    dir.write("empty.mbox", "");
    const ImportRun run =
        runImport(dir, {"text.mbox", "binary.mbox", "empty.mbox", "missing.mbox"}, "out.ELM");
    const std::string prefix = "wrenquill-import: " + dir.path() + "/";
    // empty.mbox has no line here: an empty file holds no message but is no fault.
    EXPECT_EQ(run.err,
              prefix + "text.mbox: not a mailbox: no line begins with \"From \"; skipped\n" +
                  prefix + "binary.mbox: not a mailbox: no line begins with \"From \"; skipped\n" +
                  prefix + "missing.mbox: No such file or directory; skipped\n");
    EXPECT_EQ(run.status, 2);
    // With no message there is no output file, so the count names none.
    EXPECT_EQ(run.out, "0 messages written\n");
    EXPECT_FALSE(dir.exists("out.ELM"));
}

// The header must fit into the read window; the message is skipped whole and the next one
// is still found, also when the envelope line alone is larger.
TEST(ImportFaultTest, AHeaderLargerThanTheWindowIsSkipped) {
    // window is the read window given to the import, size the same number as the error text words
    // it.
    struct LargeHeader {
        std::string bad;
        std::size_t window;
        std::string size;
    };
    // Each line has 99 bytes, short enough to be no fault by itself, so only their sum, just over
    // the window, can be refused.
    std::string manyLines;
    while (manyLines.size() <= MboxReader::defaultCapacity)
        manyLines += "X-Line: " + letters(90) + "\n";
    // The first two cases pass a small window of 256 bytes: one exceeds it with a header line, the
    // other with an envelope line of 406 bytes. The third exceeds the default window.
    const LargeHeader cases[] = {
        {"From a\nSubject: x\nX-Long: " + letters(300) + "\n\nbody\n\n", 256, "256 bytes"},
        {"From " + letters(400) + "\nSubject: x\n\nbody\n\n", 256, "256 bytes"},
        {"From a\nSubject: x\n" + manyLines + "\nbody\n\n", MboxReader::defaultCapacity, "8 MiB"},
    };
    for (const LargeHeader& c : cases) {
        SCOPED_TRACE(c.size);
        TempDir dir;
        dir.write("in.mbox", good + c.bad + good);
        const ImportRun run = runImport(dir, {"in.mbox"}, "out.ELM", false, false, c.window);
        // The position is the start of the bad message, byte 28, not the place where the window
        // ran out.
        EXPECT_EQ(run.err, "wrenquill-import: " + dir.file("in.mbox") + ": byte " +
                               std::to_string(good.size()) + ": a header larger than " + c.size +
                               "; skipped\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(dir.read("out.ELM"), goodOutput + goodOutput);
    }
}

// Names come from the user's files: what they print must not steer the terminal or turn the
// line around.
TEST(ImportFaultTest, ControlBytesInNamesAreNotSentToTheTerminal) {
    TempDir dir;
    // The name holds an escape character, the control character U+009B and the right-to-left
    // override U+202E. The literal is split because a hex escape takes in every hex digit after
    // it: \x9b followed by 1 would be read as \x9b1.
    const ImportRun missing = runImport(dir,
                                        {"a\x1b[2Jb\xc2\x9b"
                                         "1m\xe2\x80\xae"
                                         "c"},
                                        "out.ELM");
    EXPECT_EQ(missing.err, "wrenquill-import: " + dir.path() +
                               "/a\\x1b[2Jb\\xc2\\x9b1m\\xe2\\x80\\xaec: No such file or "
                               "directory; skipped\n");

    dir.write("in.mbox", good);
    // The accented letter is printable and stays as it is. U+2066, which sets the text direction,
    // and the lone byte 9b, which is not valid UTF-8, are written as escapes.
    const std::string output = "caf\xc3\xa9\xe2\x81\xa6\x9b.ELM";
    const ImportRun written = runImport(dir, {"in.mbox"}, output);
    EXPECT_EQ(written.out,
              "1 message written to " + dir.path() + "/caf\xc3\xa9\\xe2\\x81\\xa6\\x9b.ELM\n");
    // The run before has created the file, so this one reaches the message about an existing
    // output.
    const ImportRun exists = runImport(dir, {"in.mbox"}, output);
    EXPECT_EQ(exists.err, "wrenquill-import: " + dir.path() +
                              "/caf\xc3\xa9\\xe2\\x81\\xa6\\x9b.ELM: exists already (--append adds "
                              "to it)\n");

    const std::string program = WQ_BINARY_DIR "/wrenquill-import";
    // Options are parsed by the program and not by runImport(), so this needs the real one.
    const ProgramResult option = runProgram({program, "--\x1b]0;x\x07", "in", "out"}, "");
    EXPECT_EQ(option.exitCode, 2);
    // Only the first line is compared. Without a line feed, npos + 1 wraps to 0 and the empty
    // string fails the test.
    EXPECT_EQ(option.err.substr(0, option.err.find('\n') + 1),
              "wrenquill-import: unknown option --\\x1b]0;x\\x07\n");
}

} // namespace
