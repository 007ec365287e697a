// The output mailbox: created exclusively, or extended under an exclusive lock; a failed write
// leaves it as it was.

#include "import_harness.h"

#include "mailbox/messages_collection.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The empty line before "From b" separates the messages and is not body text: the first body
// counts 6 for "first" and its line feed, the second 7.
const std::string mbox = "From a\nSubject: one\n\nfirst\n\nFrom b\nSubject: two\n\nsecond\n";
const std::string converted = "Subject: one\nContent-Length: 6\n\nfirst\n"
                              "Subject: two\nContent-Length: 7\n\nsecond\n";

TEST(ImportOutputTest, NewMailboxIsPrivateAndTheCountIsPrinted) {
    TempDir dir;
    dir.write("in.mbox", mbox);
    const ImportRun run = runImport(dir, {"in.mbox"}, "out.ELM");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "2 messages written to " + dir.file("out.ELM") + "\n");
    EXPECT_EQ(dir.read("out.ELM"), converted);
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("out.ELM").c_str(), &status), 0);
    // The mask leaves out the file type bits; what remains lets the owner alone read and write.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(ImportOutputTest, ExistingOutputIsNeverOverwritten) {
    TempDir dir;
    dir.write("in.mbox", mbox);
    dir.write("out.ELM", "mine");
    // The link points to a file that does not exist. Creating the output through it would make
    // that file, so the link itself has to count as an existing output.
    ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("link.ELM").c_str()), 0);
    for (const char* output : {"out.ELM", "link.ELM"}) {
        const ImportRun run = runImport(dir, {"in.mbox"}, output);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "wrenquill-import: " + dir.file(output) +
                               ": exists already (--append adds to it)\n");
        // Not even a count is printed, since the run ends before any message is handled.
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(dir.read("out.ELM"), "mine");
    EXPECT_FALSE(dir.exists("target"));
}

TEST(ImportOutputTest, AppendAddsAtTheEndAndEndsALastLine) {
    TempDir dir;
    dir.write("in.mbox", mbox);
    // The Content-Length of 4 counts the line feed that the file lacks. The append supplies it,
    // and the old message is whole again.
    dir.write("out.ELM", "Subject: old\nContent-Length: 4\n\nold");
    const ImportRun run = runImport(dir, {"in.mbox"}, "out.ELM", false, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "2 messages written to " + dir.file("out.ELM") + "\n");
    EXPECT_EQ(dir.read("out.ELM"), "Subject: old\nContent-Length: 4\n\nold\n" + converted);

    // --append does not need an existing mailbox: a missing one is created.
    const ImportRun missing = runImport(dir, {"in.mbox"}, "new.ELM", false, true);
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(dir.read("new.ELM"), converted);
}

// How the mailbox ends decides what goes before the new messages, so that the reader still
// finds the old messages' ends and the new messages' headers.
struct AppendCase {
    const char* name;
    // The bytes of the mailbox before the append.
    std::string mailbox;
    std::string between;               // what comes between the old bytes and the new messages
    std::vector<std::string> subjects; // of every message the reader then finds, in file order
};

void PrintTo(const AppendCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportAppendTest : public ::testing::TestWithParam<AppendCase> {};

// Checks the append twice: byte for byte, and by what the mailbox reader makes of the result. The
// second catches new messages swallowed by an old body or header, and stray text taken for a
// message.
TEST_P(ImportAppendTest, NewMessagesReadAsMessagesOfTheirOwn) {
    const AppendCase& c = GetParam();
    TempDir dir;
    dir.write("in.mbox", mbox);
    dir.write("out.ELM", c.mailbox);
    const ImportRun run = runImport(dir, {"in.mbox"}, "out.ELM", false, true);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.read("out.ELM"), c.mailbox + c.between + converted);

    TMessagesCollection collection(
        dir.file("out.ELM"), [] { return false; }, nullptr);
    // Pairs sort by their first part, so the header offset puts the subjects into file order
    // whatever order the collection keeps.
    std::vector<std::pair<std::int64_t, std::string>> found;
    for (std::int32_t i = 0; i < collection.messageCount(); ++i) {
        const MessageInfo& info = collection.messageAt(i);
        // A message without a subject is kept as an empty string, so it still shows as a
        // difference.
        found.emplace_back(info.headerOffset(), std::string(info.subject().value_or("")));
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> subjects;
    for (const auto& message : found)
        subjects.push_back(message.second);
    EXPECT_EQ(subjects, c.subjects);
}

// A whole message: "old" and its line feed make the 4 counted bytes.
const std::string oldMessage = "Subject: old\nContent-Length: 4\n\nold\n";

// After a whole message nothing is needed. An open body line needs one line feed; a lone carriage
// return does not end a line and becomes CRLF with it. An open header paragraph needs an empty
// line too, or "Subject: one" would continue it: one line feed if its last line is ended, two if
// not. The stray paragraph has no Content-Length and is not listed as a message, while the header
// with -5 is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportAppendTest,
    ::testing::Values(AppendCase{"empty", "", "", {"one", "two"}},
                      AppendCase{"whole messages", oldMessage, "", {"old", "one", "two"}},
                      AppendCase{"empty lines after the last message",
                                 oldMessage + "\n\r\n",
                                 "",
                                 {"old", "one", "two"}},
                      AppendCase{"no line feed after the last body line",
                                 "Subject: old\nContent-Length: 4\n\nold",
                                 "\n",
                                 {"old", "one", "two"}},
                      AppendCase{"a lone carriage return at the end",
                                 "Subject: old\nContent-Length: 4\n\nold\r",
                                 "\n",
                                 {"old", "one", "two"}},
                      AppendCase{"a paragraph without Content-Length at the end",
                                 oldMessage + "X-Stray: yes\n",
                                 "\n",
                                 {"old", "one", "two"}},
                      AppendCase{"a paragraph ending without its line feed",
                                 oldMessage + "X-Stray: yes",
                                 "\n\n",
                                 {"old", "one", "two"}},
                      AppendCase{"a paragraph ending in a lone carriage return",
                                 oldMessage + "X-Stray: yes\r",
                                 "\n\n",
                                 {"old", "one", "two"}},
                      AppendCase{"a header whose number is negative at the end",
                                 "Subject: minus\nContent-Length: -5",
                                 "\n\n",
                                 {"minus", "one", "two"}},
                      // The body's last piece of 510 ends the message; the line feed after it gives
                      // an empty piece between the messages.
                      AppendCase{"a last line of a full piece without its line feed",
                                 "Subject: old\nContent-Length: 511\n\n" + letters(510),
                                 "\n",
                                 {"old", "one", "two"}}));

// The reader would take the new messages for the rest of the last body: nothing is added.
TEST(ImportOutputTest, AppendRefusesAMailboxWhoseLastMessageIsCutShort) {
    // bytes is how much the last body lacks, in the reader's count and not in bytes of the file.
    struct Short {
        std::string mailbox;
        std::int64_t bytes;
    };
    // "old" counts 4 with its line end, be that LF, CRLF or still missing. So a length of 10 lacks
    // 6, and 5 lacks 1, which the missing line feed cannot make up. A header with no body lacks
    // its full 5. The 600 letters are read as pieces of 510 and 90, each counted with one more,
    // 511 + 91 = 602; the length in that case also exceeds 32 bits.
    const Short cases[] = {
        {"Subject: old\nContent-Length: 10\n\nold\n", 6},
        {"Subject: old\nContent-Length: 5\n\nold", 1},
        {"Subject: old\r\nContent-Length: 10\r\n\r\nold\r\n", 6},
        {oldMessage + "Subject: cut\nContent-Length: 5\n", 5},
        {oldMessage + "Subject: cut\nContent-Length: 5\n\n", 5},
        {"Subject: old\nContent-Length: 9000000000\n\n" + letters(600) + "\n", 9000000000 - 602},
    };
    for (const Short& c : cases) {
        SCOPED_TRACE(c.mailbox.substr(0, 60));
        TempDir dir;
        dir.write("in.mbox", mbox);
        dir.write("out.ELM", c.mailbox);
        const ImportRun run = runImport(dir, {"in.mbox"}, "out.ELM", false, true);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "wrenquill-import: " + dir.file("out.ELM") + " ends inside a message (" +
                               std::to_string(c.bytes) + " bytes short); nothing appended\n");
        EXPECT_EQ(run.out, "");
        // The refusal must come before the first write, so the old bytes are compared whole.
        EXPECT_EQ(dir.read("out.ELM"), c.mailbox);
    }
}

TEST(ImportOutputTest, AppendingNothingLeavesTheMailboxAsItWas) {
    TempDir dir;
    dir.write("bad.mbox", "no mail here\n");
    // The last line is open, so an append of messages would first end it. With no message to add,
    // even that line feed must not be written.
    dir.write("out.ELM", "Subject: old\nContent-Length: 4\n\nold");
    const ImportRun run = runImport(dir, {"bad.mbox"}, "out.ELM", false, true);
    EXPECT_EQ(run.status, 2);
    // Unlike a run that creates no file, this one names the mailbox, which exists.
    EXPECT_EQ(run.out, "0 messages written to " + dir.file("out.ELM") + "\n");
    EXPECT_EQ(dir.read("out.ELM"), "Subject: old\nContent-Length: 4\n\nold");
}

TEST(ImportOutputTest, TheOutputIsNotReadAsAnInput) {
    TempDir dir;
    dir.write("in.mbox", mbox);
    dir.write("out.ELM", "");
    // Read as an input, the mailbox would be fed its own new messages. It is skipped and counts as
    // a fault, so the status is 1 although in.mbox is imported whole.
    const ImportRun run = runImport(dir, {"in.mbox", "out.ELM"}, "out.ELM", false, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "wrenquill-import: " + dir.file("out.ELM") + ": is the output itself; skipped\n");
    EXPECT_EQ(dir.read("out.ELM"), converted);
}

TEST(ImportOutputTest, FifoAsInputDoesNotBlock) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    // Opening a FIFO for reading normally waits for a writer, and there is none here. The import
    // runs in a child, so that a wait would not hold up the test program itself.
    const int result = runInChild(
        [&dir] {
            const ImportRun run = runImport(dir, {"fifo"}, "out.ELM");
            // 100 is no status of the import, so a wrong message cannot pass for the expected 2.
            return run.err == "wrenquill-import: " + dir.file("fifo") +
                                  ": not a regular file, a folder or a Maildir; skipped\n"
                       ? run.status
                       : 100;
        },
        20);
    EXPECT_EQ(result, 2);
}

// A file size limit makes the writes fail part way.
int importWithSizeLimit(const TempDir& dir, bool append) {
    // The limit and the ignored signal hold for a whole process, and a lowered hard limit cannot
    // be raised again without privilege. A child keeps both away from the other tests.
    return runInChild(
        [&dir, append] {
            // By default this signal ends the process. Ignored, it lets the write fail with an
            // error that the import can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{300, 300};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 100;
            // Returns the import's status; 100 above means the limit could not be set.
            return runImport(dir, {"big.mbox"}, "out.ELM", false, append).status;
        },
        20);
}

TEST(ImportOutputTest, FailedWriteLeavesNothingBehind) {
    TempDir dir;
    // A converted message takes 93 bytes or, with a two-digit number, 94. Three fit into the 300
    // bytes of the limit and the fourth crosses it, so the failure comes after there was something
    // to write.
    std::string big;
    for (int i = 0; i < 50; ++i)
        big += "From a\nSubject: m" + std::to_string(i) + "\n\n" + letters(60) + "\n";
    dir.write("big.mbox", big);
    // The new file was the import's own, so a failed run removes it.
    EXPECT_EQ(importWithSizeLimit(dir, false), 2);
    EXPECT_FALSE(dir.exists("out.ELM"));

    // An existing mailbox must stay, cut back to its old 36 bytes. These lie below the limit, so
    // there is room for part of the new text before the write fails.
    dir.write("out.ELM", "Subject: old\nContent-Length: 4\n\nold\n");
    EXPECT_EQ(importWithSizeLimit(dir, true), 2);
    EXPECT_EQ(dir.read("out.ELM"), "Subject: old\nContent-Length: 4\n\nold\n");
}

// Waits until path holds text, for at most a minute.
bool waitForText(const TempDir& dir, const std::string& name, const std::string& text) {
    // The steady clock does not jump when the system time is set.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        if (dir.read(name).find(text) != std::string::npos)
            return true;
        // The writer is another process, so the file is looked at again and again with a short
        // pause between.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(ImportOutputTest, AppendWaitsForTheLockOfAnotherProgram) {
    TempDir dir;
    dir.write("in.mbox", mbox);
    dir.write("out.ELM", "");
    // Close-on-exec: a lock held through the child's copy of the descriptor would never go.
    const int held = ::open(dir.file("out.ELM").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // Taken before the fork, so the program is sure to find the mailbox locked.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Standard error goes to a file because the parent has to see the waiting message while
        // the program still runs.
        const int err = ::open(dir.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int out = ::open("/dev/null", O_WRONLY);
        ::dup2(err, 2);
        ::dup2(out, 1);
        ::alarm(120);
        // The alarm set above outlasts exec: a program that never gets the lock is ended after 120
        // seconds, and waitpid() below returns. That is longer than the minute waitForText()
        // allows.
        const std::string program = WQ_BINARY_DIR "/wrenquill-import";
        ::execl(program.c_str(), program.c_str(), "--append", dir.file("in.mbox").c_str(),
                dir.file("out.ELM").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // EXPECT and not ASSERT: on failure the test still has to release the lock and collect the
    // child.
    EXPECT_TRUE(waitForText(dir, "err", "waiting for another program to release it"));
    // Nothing may be written before the lock is held.
    EXPECT_EQ(dir.read("out.ELM"), "");
    ::close(held);
    // Closing the descriptor has released the lock, so the program can now go on to its end.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An end by the alarm's signal is no exit, and 127 means that exec failed; both fail here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.read("out.ELM"), converted);
}

TEST(ImportProgramTest, ArgumentsAndExitStatus) {
    TempDir dir;
    dir.write("in.mbox", mbox);
    const std::string program = WQ_BINARY_DIR "/wrenquill-import";
    // A single argument cannot be both input and output, so the usage goes to standard error with
    // status 2.
    const ProgramResult one = runProgram({program, dir.file("in.mbox")}, "");
    EXPECT_EQ(one.exitCode, 2);
    EXPECT_NE(one.err.find("usage: wrenquill-import [--mboxrd] [--append] INPUT... OUTPUT"),
              std::string::npos);
    const ProgramResult unknown =
        runProgram({program, "--force", dir.file("in.mbox"), dir.file("out.ELM")}, "");
    // An unknown option is refused before the output is created.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_FALSE(dir.exists("out.ELM"));
    // Usage that was asked for goes to standard output with status 0.
    const ProgramResult help = runProgram({program, "--help"}, "");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage:"), std::string::npos);

    // After "--" a name may begin with a dash, so -out.ELM is the output and no option. It is
    // relative, hence the working directory as last argument. The same input given twice is
    // imported twice, which makes 4 messages.
    const ProgramResult run = runProgram(
        {program, "--mboxrd", "--", dir.file("in.mbox"), dir.file("in.mbox"), "-out.ELM"}, "",
        dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "4 messages written to -out.ELM\n");
    EXPECT_EQ(dir.read("-out.ELM"), converted + converted);
}

} // namespace
