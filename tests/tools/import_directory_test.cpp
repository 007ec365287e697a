// Folders of single-message files: a Maildir's cur/ and new/, or .eml files.

#include "import_harness.h"

#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sys/stat.h>

namespace {

std::string message(const std::string& subject) {
    return "Subject: " + subject + "\n\nbody of " + subject + "\n";
}

// The same text with a Content-Length line closing the header. The 9 is "body of " (8) plus the
// line feed (1), so the subject "c1" gives 11.
std::string converted(const std::string& subject) {
    return "Subject: " + subject + "\nContent-Length: " + std::to_string(9 + subject.size()) +
           "\n\nbody of " + subject + "\n";
}

// mkdir() makes one level, so a parent must be named before its children. A failed ASSERT_EQ ends
// this helper, not the test that called it.
void makeFolders(const TempDir& dir, std::initializer_list<const char*> names) {
    for (const char* name : names)
        ASSERT_EQ(::mkdir(dir.file(name).c_str(), 0755), 0) << name;
}

TEST(ImportDirectoryTest, MaildirTakesCurThenNewInNameOrder) {
    TempDir dir;
    makeFolders(dir, {"Maildir", "Maildir/cur", "Maildir/new", "Maildir/tmp", "Maildir/cur/sub"});
    // c2 is written before c1, so taking the files in order of creation would give the wrong
    // output.
    dir.write("Maildir/cur/1700000002.M2.host:2,S", message("c2"));
    dir.write("Maildir/cur/1700000001.M1.host:2,S", message("c1"));
    // The hidden file, the subfolder and the file under tmp/ are passed over silently: err stays
    // empty and the status 0.
    dir.write("Maildir/cur/.hidden", message("hidden"));
    dir.write("Maildir/new/1700000003.M3.host", message("n3"));
    dir.write("Maildir/tmp/1700000004.M4.host", message("tmp"));
    const ImportRun run = runImport(dir, {"Maildir/"}, "out.ELM");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.read("out.ELM"), converted("c1") + converted("c2") + converted("n3"));
}

TEST(ImportDirectoryTest, EmptyMaildirIsNoFault) {
    TempDir dir;
    // new/ without cur/ is enough to be taken for a Maildir, and holding no message is not
    // reported.
    makeFolders(dir, {"Maildir", "Maildir/new"});
    dir.write("in.mbox", "From a\n" + message("m"));
    const ImportRun run = runImport(dir, {"Maildir", "in.mbox"}, "out.ELM");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(ImportDirectoryTest, FolderOfEmlFilesInAnyLetterCase) {
    TempDir dir;
    makeFolders(dir, {"saved"});
    // b is written first, so name order has to put a.eml before it; notes.txt is passed over
    // silently.
    dir.write("saved/b.EML", message("b"));
    dir.write("saved/a.eml", message("a"));
    dir.write("saved/notes.txt", message("notes"));
    // Nothing before the extension: no message file's name.
    dir.write("saved/.eml", message("nameless"));
    const ImportRun run = runImport(dir, {"saved"}, "out.ELM");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.read("out.ELM"), converted("a") + converted("b"));
}

TEST(ImportDirectoryTest, MessageFileLosesItsEnvelopeButKeepsItsText) {
    TempDir dir;
    // The body has 14 bytes but counts as 12: a line end counts one, CRLF too, so 10 + 1 for the
    // quoted line and 1 for the empty one. The inserted header line ends in CRLF like its
    // neighbours.
    dir.write("one.eml", "From ann@example.org Mon Jan  1 00:00:00 2024\r\nSubject: s\r\n\r\n"
                         ">From kept\r\n\r\n");
    const ImportRun run = runImport(dir, {"one.eml"}, "out.ELM");
    EXPECT_EQ(run.status, 0);
    // No separator and no quoting in a file of its own: both lines stay (11 + 1).
    EXPECT_EQ(dir.read("out.ELM"), "Subject: s\r\nContent-Length: 12\r\n\r\n>From kept\r\n\r\n");
}

TEST(ImportDirectoryTest, FolderWithoutMessagesIsReported) {
    TempDir dir;
    makeFolders(dir, {"photos"});
    dir.write("photos/cat.jpg", "\xff\xd8\xff");
    const ImportRun run = runImport(dir, {"photos"}, "out.ELM");
    // Status 2: the run wrote no message at all.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "wrenquill-import: " + dir.file("photos") +
                           ": no messages: neither a Maildir nor a folder of .eml files; "
                           "skipped\n");
}

TEST(ImportDirectoryTest, AFolderThatCannotBeReadIsReportedOnceAndTheRestIsWritten) {
    TempDir dir;
    // The unprivileged import below has to create out.ELM in this folder.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    makeFolders(dir, {"saved", "Maildir", "Maildir/cur", "Maildir/new"});
    dir.write("saved/a.eml", message("a"));
    dir.write("Maildir/cur/1700000001.M1.host:2,S", message("c1"));
    dir.write("Maildir/new/1700000002.M2.host", message("n2"));
    // Permissions bite only for an unprivileged user.
    ASSERT_EQ(::chmod(dir.file("saved").c_str(), 0), 0);
    // Maildir itself stays readable, so only cur/ is lost and new/ still gives n2.
    ASSERT_EQ(::chmod(dir.file("Maildir/cur").c_str(), 0), 0);
    const std::string expected = "wrenquill-import: " + dir.file("saved") +
                                 ": Permission denied; skipped\n"
                                 "wrenquill-import: " +
                                 dir.file("Maildir/cur") + ": Permission denied; skipped\n";
    // The lambda reports by its return value: 0 only when text and status both fit, else 1 after
    // printing what came instead.
    const int result = runUnprivileged([&] {
        const ImportRun run = runImport(dir, {"saved", "Maildir"}, "out.ELM");
        if (run.err != expected || run.status != 1) {
            std::cerr << run.status << " " << run.err;
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dir.read("out.ELM"), converted("n2"));
}

} // namespace
