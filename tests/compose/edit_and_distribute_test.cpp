#include "compose/edit_and_distribute.h"

#include "compose/outgoing_file.h"
#include "compose_fixture.h"
#include "tv/keys.h"
#include "tv/platform/program_runner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The head as it lies on disk. composeFile writes the same text with bare "\n", and the outgoing
// file stores each as "\r\n".
const std::string head = "Subject: Lunch\r\n\r\n";
const std::string address = "bob@example.org";

class EditAndDistributeTest : public ComposeTest {
protected:
    // Creates the next outgoing file with the subject line, as a composing command does.
    std::string composeFile() {
        std::string name;
        auto file = openOutgoingFile(name);
        EXPECT_NE(file, nullptr);
        if (file) {
            file->stream() << "Subject: Lunch\n\n";
            // Closed before the name is handed on, so that the editor, which opens the file by its
            // path, finds the whole head there.
            file->close();
        }
        return name;
    }
    // composeFile returns a name without a directory, while the editor and the error boxes use the
    // full path. Plain joining needs sendPath() to end in a slash.
    std::string fullPath(const std::string& name) const { return sendPath() + name; }
    std::string script() const { return sent("distrib.x"); }
    std::string scriptPath() const { return sendPath() + "distrib.x"; }
    // The status is the editor's exit code, -1 when it could not be started, or 128 plus the
    // signal number when a signal ended it.
    ShownBox errorWhileEditing(int status) const {
        return {"Error", "Error while editing: " + std::to_string(status)};
    }
    ShownBox sendAnyway() const { return {"Confirm", "Send it anyway?"}; }
    ShownBox retry() const {
        return {"Error", "Was not able to write into the file:\n" + scriptPath() +
                             "\nPerhaps somebody else was using it. Try again?"};
    }
};

TEST_F(EditAndDistributeTest, ANormalCompositionIsEditedSignedAndQueued) {
    useLoggingEditor();
    const std::string name = composeFile();
    // Stays -1 if the runner is never called, so the check for 1 further down also shows that the
    // editor was started through programRunner.
    int suspendedWhileEditing = -1;
    // Takes the count at the moment the editor is about to start, then runs it for real. One
    // suspend and no resume so far gives 1; the totals after the call could not tell whether the
    // resume came too early.
    app->screen.programRunner = [&](const std::vector<std::string>& argv) {
        suspendedWhileEditing = app->screen.suspendCount - app->screen.resumeCount;
        return ProgramRunner::run(argv);
    };
    editAndDistribute(address, name);
    EXPECT_EQ(sent("ANN.001"), head + "Body line.\r\n" + plainTrailer());
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n");
    EXPECT_EQ(editorLog(), fullPath("ANN.001") + "\n");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(scriptUsed());
    // The screen was handed over for the editor and taken back after it.
    EXPECT_EQ(suspendedWhileEditing, 1);
    EXPECT_EQ(app->screen.suspendCount, 1);
    EXPECT_EQ(app->screen.resumeCount, 1);
}

TEST_F(EditAndDistributeTest, TheSignatureStandsBetweenTwoLineEndsBeforeTheDatedLine) {
    useLoggingEditor();
    // The setting's own last "\n" ends the address line. The empty lines before and after the
    // signature come from the two added line ends, and the dated line closes the file without one.
    setSetting(settings.SIGN, "Ann Example\nann@example.com\n");
    editAndDistribute(address, composeFile());
    EXPECT_EQ(sent("ANN.001"), head + "Body line.\r\n"
                                      "\r\n"
                                      "Ann Example\r\n"
                                      "ann@example.com\r\n"
                                      "\r\n"
                                      "Message written offline on March 5, 1996");
}

TEST_F(EditAndDistributeTest, TheScriptNamesTheFileAsItWasCreated) {
    useLoggingEditor();
    setSetting(settings.MAILS, "MiXed");
    editAndDistribute("Bob@Example.ORG", composeFile());
    EXPECT_EQ(script(), "mail Bob@Example.ORG <MiXed.001\r\n");
}

TEST_F(EditAndDistributeTest, TwoCompositionsGiveTwoLinesInTheirOrder) {
    useLoggingEditor();
    // An earlier line is already there, so a script that was truncated instead of extended would
    // show up in the comparison.
    dir.write("sent/distrib.x", "mail earlier@example.org <OLD.001\r\n");
    editAndDistribute("first@example.org", composeFile());
    editAndDistribute("second@example.org", composeFile());
    EXPECT_EQ(script(), "mail earlier@example.org <OLD.001\r\n"
                        "mail first@example.org <ANN.001\r\n"
                        "mail second@example.org <ANN.002\r\n");
}

TEST_F(EditAndDistributeTest, AFailingEditorIsReportedAndTheUserDecides) {
    // The command gets the file's path as $1. It changes the file before it exits with 3, which
    // shows that a failed edit does not undo what was already written.
    useEditor("printf 'half a body\\r\\n' >> \"$1\"; exit 3");
    // One answer for each box in turn: Enter closes the error, then 'y' accepts sending anyway.
    answerBox(kbEnter);
    answerBox('y');
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{errorWhileEditing(3), sendAnyway()}));
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n");
    EXPECT_EQ(sent("ANN.001"), head + "half a body\r\n" + plainTrailer());

    // The list of boxes grows over the whole test, so it is emptied before the second composition,
    // which gets the next name, ANN.002.
    boxes.clear();
    answerBox(kbEnter);
    answerBox('n');
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{errorWhileEditing(3), sendAnyway()}));
    // Not sent: the file keeps its trailer, the script gains nothing.
    EXPECT_EQ(sent("ANN.002"), head + "half a body\r\n" + plainTrailer());
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n");
    EXPECT_TRUE(scriptUsed());
}

TEST_F(EditAndDistributeTest, EscOnSendAnywaySendsNothing) {
    useEditor("exit 1");
    answerBox(kbEnter);
    // Esc counts as a refusal, just like 'n', and no script is created for a message that is not
    // sent.
    answerBox(kbEsc);
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{errorWhileEditing(1), sendAnyway()}));
    EXPECT_FALSE(sentExists("distrib.x"));
}

TEST_F(EditAndDistributeTest, AnEditorThatCannotStartGivesMinusOne) {
    setSetting(settings.EDITOR, dir.file("no-such-editor"));
    answerBox(kbEnter);
    answerBox('y');
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{errorWhileEditing(-1), sendAnyway()}));
    // Sent without a body written by the user.
    EXPECT_EQ(sent("ANN.001"), head + plainTrailer());
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n");
}

TEST_F(EditAndDistributeTest, AnEditorKilledByASignalGivesOneHundredTwentyEightPlusItsNumber) {
    // $$ is the shell's own process number, so the editor kills itself. SIGKILL is 9, and 128 + 9
    // gives the 137 expected below.
    useEditor("kill -KILL $$");
    answerBox(kbEnter);
    answerBox('n');
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{errorWhileEditing(137), sendAnyway()}));
    EXPECT_FALSE(sentExists("distrib.x"));
}

TEST_F(EditAndDistributeTest, AFileDeletedInTheEditorIsMadeAgainWithTheTrailerAndSent) {
    // rm succeeds, so there is no editor error to report. Opening the file for the trailer creates
    // it anew, and the head is lost with the deleted file.
    useEditor("rm \"$1\"");
    editAndDistribute(address, composeFile());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sent("ANN.001"), plainTrailer());
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n");
}

TEST_F(EditAndDistributeTest, AFileThatCannotBeOpenedAgainIsNotSent) {
    // The editor leaves a directory where the file was: nothing can append to it.
    useEditor("rm \"$1\" && mkdir \"$1\"");
    answerBox(kbEnter);
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{
                         {"Error", "Can not find the edited file:\n" + fullPath("ANN.001")}}));
    EXPECT_FALSE(sentExists("distrib.x"));
    // True even though no script exists, so this does not depend on a line having been appended.
    EXPECT_TRUE(scriptUsed());
}

TEST_F(EditAndDistributeTest, AFailingEditorAndAFileGoneGiveOnlyTheEditorsError) {
    useEditor("rm \"$1\" && mkdir \"$1\"; exit 2");
    // One answer is enough: the file is opened again before the question about sending, and when
    // that fails the question is not asked. The missing file gets no box of its own after the
    // editor's error.
    answerBox(kbEnter);
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{errorWhileEditing(2)}));
    EXPECT_FALSE(sentExists("distrib.x"));
}

TEST_F(EditAndDistributeTest, ASendDirectoryRemovedDuringEditingSendsNothing) {
    // With its directory gone the file cannot be created again, unlike after a plain rm, and the
    // directory is not made anew either.
    useEditor("rm -r \"$(dirname \"$1\")\"");
    answerBox(kbEnter);
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{
                         {"Error", "Can not find the edited file:\n" + fullPath("ANN.001")}}));
    EXPECT_FALSE(dir.exists("sent"));
}

// Another copy of the program holds the script's lock as long as this lives.
class HeldScript {
public:
    // An flock lock belongs to the open file description, so the program's own open of the script
    // is refused even within this one process. LOCK_NB makes a failure here show at once instead
    // of hanging the test.
    explicit HeldScript(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldScript() { release(); }
    void release() {
        if (fd_ >= 0)
            ::close(fd_);
        // Lets release() run twice, once from a test and once from the destructor, without closing
        // a descriptor number that may since belong to another file.
        fd_ = -1;
    }

private:
    int fd_;
};

TEST_F(EditAndDistributeTest, ALockedScriptIsTriedAgainOnYesAndGivenUpOnNo) {
    useLoggingEditor();
    dir.write("sent/distrib.x", "mail earlier@example.org <OLD.001\r\n");
    // Must be taken before the call and outlive it, or the script would be free when the line is
    // appended.
    HeldScript other(scriptPath());
    // 'y' leads to a second try, which meets the same lock and asks again; 'n' then ends it. Hence
    // two equal boxes.
    answerBox('y');
    answerBox('n');
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{retry(), retry()}));
    EXPECT_EQ(script(), "mail earlier@example.org <OLD.001\r\n");
    // The message is kept, with its trailer.
    EXPECT_EQ(sent("ANN.001"), head + "Body line.\r\n" + plainTrailer());
    EXPECT_TRUE(scriptUsed());
}

TEST_F(EditAndDistributeTest, YesAfterTheOtherCopyLetGoAppendsTheLine) {
    useLoggingEditor();
    dir.write("sent/distrib.x", "mail earlier@example.org <OLD.001\r\n");
    HeldScript other(scriptPath());
    answerBox('y');
    // Queued between the two answers: the first 'y' still meets the lock and brings the second
    // box, then the lock is released, and the second 'y' succeeds. The line must appear once,
    // although three tries were made.
    app->screen.pushAction([&] { other.release(); });
    answerBox('y');
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{retry(), retry()}));
    EXPECT_EQ(script(), "mail earlier@example.org <OLD.001\r\n"
                        "mail bob@example.org <ANN.001\r\n");
}

TEST_F(EditAndDistributeTest, AScriptThatIsNoFileGivesTheRetryQuestion) {
    useLoggingEditor();
    // A directory under the script's name cannot be opened for writing, and it brings the same
    // question as a lock. Esc gives up as 'n' does.
    ASSERT_EQ(::mkdir(scriptPath().c_str(), 0755), 0);
    answerBox(kbEsc);
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{retry()}));
}

} // namespace

namespace {

// Links that someone put in place of distrib.x or of the outgoing file: to a file of theirs
// that exists, and to one that does not exist yet.
enum class LinkTarget { existing, dangling };

class LinkTest : public EditAndDistributeTest, public ::testing::WithParamInterface<LinkTarget> {
protected:
    LinkTest() {
        if (GetParam() == LinkTarget::existing)
            dir.write("target", "theirs\n");
    }
    std::string target() const { return dir.file("target"); }
    void expectTargetUntouched() {
        if (GetParam() == LinkTarget::existing)
            EXPECT_EQ(dir.read("target"), "theirs\n");
        else
            EXPECT_FALSE(dir.exists("target"));
    }
    ShownBox writeFailure(const std::string& name) const {
        return {"Error", "Was not able to write into the file:\n" + fullPath(name)};
    }
};

TEST_P(LinkTest, AScriptThatIsALinkIsNotWrittenThroughAndGivesTheRetryQuestion) {
    useLoggingEditor();
    ASSERT_EQ(::symlink(target().c_str(), scriptPath().c_str()), 0);
    answerBox('y');
    answerBox('n');
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{retry(), retry()}));
    expectTargetUntouched();
    // The message is kept, with its trailer, for a later send.
    EXPECT_EQ(sent("ANN.001"), head + "Body line.\r\n" + plainTrailer());
}

TEST_P(LinkTest, AnOutgoingFileThatTheEditorReplacedByALinkIsNotWrittenThrough) {
    useEditor("rm \"$1\" && ln -s '" + target() + "' \"$1\"");
    answerBox(kbEnter);
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{writeFailure("ANN.001")}));
    expectTargetUntouched();
    EXPECT_FALSE(sentExists("distrib.x"));
}

TEST_P(LinkTest, AFailingEditorThatLeftALinkIsReportedWithoutTheSendQuestion) {
    useEditor("rm \"$1\" && ln -s '" + target() + "' \"$1\"; exit 1");
    answerBox(kbEnter);
    answerBox(kbEnter);
    editAndDistribute(address, composeFile());
    EXPECT_EQ(boxes, (std::vector<ShownBox>{errorWhileEditing(1), writeFailure("ANN.001")}));
    expectTargetUntouched();
    EXPECT_FALSE(sentExists("distrib.x"));
}

INSTANTIATE_TEST_SUITE_P(Links, LinkTest,
                         ::testing::Values(LinkTarget::existing, LinkTarget::dangling),
                         [](const auto& info) {
                             return info.param == LinkTarget::existing ? "ToAFile" : "ToNothing";
                         });

TEST_F(EditAndDistributeTest, ASendPathThatIsALinkToADirectoryIsUsed) {
    useLoggingEditor();
    ASSERT_EQ(::symlink(sendPath().c_str(), dir.file("link-to-sent").c_str()), 0);
    setSetting(settings.SENDPATH, dir.file("link-to-sent") + "/");
    editAndDistribute(address, composeFile());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sent("ANN.001"), head + "Body line.\r\n" + plainTrailer());
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n");
}

} // namespace
