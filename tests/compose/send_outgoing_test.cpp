// Sending a message kept in the send directory, and deleting one.
#include "compose/delete_outgoing.h"
#include "compose/send_outgoing.h"
#include "compose_fixture.h"

#include "tv/keys.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The dated line comes last and has no line end, so text an editor appends lands directly behind
// the year.
const std::string kept =
    "Subject: Lunch\r\n\r\nHello\r\n\r\nMessage written offline on May 1, 1990";
const std::string renewed =
    "Subject: Lunch\r\n\r\nHello\r\n\r\nMessage written offline on March 5, 1996";
// What distrib.x holds after ANN.001 was queued for bob and nothing else was in it; a script line
// ends in CR LF.
const std::string line = "mail bob@example.org <ANN.001\r\n";

class SendOutgoingTest : public ComposeTest {
protected:
    SendOutgoingTest() { dir.write("sent/ANN.001", kept); }

    // Sends ANN.001 to bob@example.org, answering the boxes with `answers`.
    void sendKept(const std::vector<std::uint16_t>& answers) {
        // All input is queued before the call, because sendOutgoingFile runs its boxes to the end
        // before it returns. The address comes first, then the answers in the order in which the
        // boxes appear.
        app->screen.pushText("bob@example.org");
        app->screen.pushKey(kbEnter);
        for (std::uint16_t key : answers)
            answerBox(key);
        sendOutgoingFile(*app, "ANN.001");
        EXPECT_TRUE(scriptUsed());
    }
    std::string scriptPath() const { return sendPath() + "distrib.x"; }
    // The verb tells which step met the lock: sending asks with "write into", deleting with
    // "lock".
    std::string question(const std::string& verb) const {
        return "Was not able to " + verb + " the file:\n" + scriptPath() +
               "\nPerhaps somebody else was using it. Try again?";
    }

    // Locks distrib.x as another copy would; unlocked by unlock() or at the end.
    void lockScript() {
        // The open below has no O_CREAT, so a missing script has to be made first. An existing one
        // is left as it is.
        if (!dir.exists("sent/distrib.x"))
            dir.write("sent/distrib.x", "");
        // An flock belongs to the open file, not to the process, so this separate open conflicts
        // with the program's own one although both run in the same process. LOCK_NB makes a
        // failure show at once instead of hanging the test.
        foreign = ::open(scriptPath().c_str(), O_RDONLY);
        ASSERT_EQ(::flock(foreign, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the only descriptor of this open drops the lock. Setting it to -1 lets the
    // destructor call this again after a test has already unlocked.
    void unlock() {
        if (foreign >= 0)
            ::close(foreign);
        foreign = -1;
    }
    ~SendOutgoingTest() override { unlock(); }

    int foreign = -1;
};

// The editor is a shell script that gets the file's path as $1, and its exit status 3 is the
// number shown in the box. Enter closes the error, then the letter answers the question.
TEST_F(SendOutgoingTest, AnEditorThatFailsAsksAndNoLeavesTheFileAsTheEditorDid) {
    useEditor("printf 'Edited.\\r\\n' > \"$1\"\nexit 3");
    sendKept({kbEnter, 'n'});
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Error while editing: 3"},
                                            {"Confirm", "Send it anyway?"}}));
    EXPECT_EQ(sent("ANN.001"), "Edited.\r\n");
    EXPECT_FALSE(sentExists("distrib.x"));

    // Yes sends it, and the file that has no dated line gets the trailer.
    boxes.clear();
    useEditor("exit 3");
    sendKept({kbEnter, 'y'});
    EXPECT_EQ(sent("ANN.001"), "Edited.\r\n" + plainTrailer());
    EXPECT_EQ(sent("distrib.x"), line);
}

TEST_F(SendOutgoingTest, AScriptLockedElsewhereIsAskedAboutAndTheDateRenewedOnlyWhenQueued) {
    // The editor writes the old date itself, so a later date in the file can only come from the
    // sending code.
    useEditor("printf 'Subject: Lunch\\r\\n\\r\\nHi\\r\\n\\r\\nMessage written offline on May 1, "
              "1990' > \"$1\"");
    lockScript();
    sendKept({'n'});
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", question("write into")}}));
    EXPECT_EQ(sent("ANN.001"),
              "Subject: Lunch\r\n\r\nHi\r\n\r\nMessage written offline on May 1, 1990");
    EXPECT_EQ(sent("distrib.x"), "");

    boxes.clear();
    useEditor("printf 'Subject: Lunch\\r\\n\\r\\nHo\\r\\n\\r\\nMessage written offline on May 1, "
              "1990' > \"$1\"");
    // The input is queued by hand here, since sendKept can only answer boxes and this round has to
    // unlock in between.
    app->screen.pushText("bob@example.org");
    app->screen.pushKey(kbEnter);
    // Runs while the question is on the screen and records it. It must be queued ahead of 'y': the
    // retry then finds the script free, and the question is seen only once.
    app->screen.pushAction([this] {
        boxes.push_back(topBox());
        unlock();
    });
    app->screen.pushKey('y');
    sendOutgoingFile(*app, "ANN.001");
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", question("write into")}}));
    EXPECT_EQ(sent("ANN.001"),
              "Subject: Lunch\r\n\r\nHo\r\n\r\nMessage written offline on March 5, 1996");
    EXPECT_EQ(sent("distrib.x"), line);
}

TEST_F(SendOutgoingTest, AFileQueuedElsewhereWhileTheEditorRanIsNotQueuedAgain) {
    const std::string theirs = "mail dan@example.org <ANN.001\r\n";
    // The line enters distrib.x only while the editor runs, when the file has already been offered
    // for sending. The test therefore holds only if the script is looked at again after the editor
    // ends.
    useEditor("printf 'Hi.\\r\\n' >> \"$1\"\nprintf '" +
              std::string("mail dan@example.org <ANN.001") +
              "\\r\\n' >> \"$(dirname \"$1\")/distrib.x\"");
    sendKept({kbEnter});
    EXPECT_EQ(boxes, (std::vector<ShownBox>{
                         {"Error", "ANN.001 is already in distrib.x: the transport sends it."}}));
    EXPECT_EQ(sent("distrib.x"), theirs);
    // What the editor wrote stays; the program wrote nothing more.
    EXPECT_EQ(sent("ANN.001"), kept + "Hi.\r\n");
}

TEST_F(SendOutgoingTest, AFileNamedInTheScriptIsNotOffered) {
    dir.write("sent/distrib.x", "mail dan@example.org <ANN.001\r\n");
    useLoggingEditor();
    // No address is queued, only the key that closes the box: the refusal comes before the address
    // is asked for.
    answerBox(kbEnter);
    sendOutgoingFile(*app, "ANN.001");
    EXPECT_EQ(boxes, (std::vector<ShownBox>{
                         {"Error", "ANN.001 is already in distrib.x: the transport sends it."}}));
    EXPECT_EQ(editorLog(), "");
    EXPECT_EQ(sent("ANN.001"), kept);
}

// A missing file counts as an empty text: no box is shown, the trailer becomes the whole file and
// it is queued as usual.
TEST_F(SendOutgoingTest, AFileTheEditorRemovedIsSentWithTheTrailerAlone) {
    useEditor("rm \"$1\"");
    sendKept({});
    EXPECT_EQ(sent("ANN.001"), plainTrailer());
    EXPECT_EQ(sent("distrib.x"), line);
}

TEST_F(SendOutgoingTest, AFileTheEditorReplacedByALinkIsNotWrittenThrough) {
    dir.write("theirs", "theirs");
    useEditor("rm \"$1\"\nln -s '" + dir.file("theirs") + "' \"$1\"");
    sendKept({kbEnter});
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Was not able to write into the file:\n" +
                                                          sendPath() + "ANN.001"}}));
    EXPECT_EQ(dir.read("theirs"), "theirs");
    // An absent script and an empty one both mean that nothing was queued, so either passes.
    EXPECT_EQ(sentExists("distrib.x") ? sent("distrib.x") : "", "");
}

TEST_F(SendOutgoingTest, DeleteWaitsForAScriptLockedElsewhereAndMakesNoScript) {
    // The question about deleting comes before the lock is tried, hence two answers. Answering 'n'
    // to the second gives up and keeps the file.
    lockScript();
    answerBox('y');
    answerBox('n');
    deleteOutgoingFile("ANN.001");
    EXPECT_EQ(boxes,
              (std::vector<ShownBox>{{"Confirm", "Delete ANN.001?"}, {"Error", question("lock")}}));
    EXPECT_TRUE(sentExists("ANN.001"));

    boxes.clear();
    answerBox('y');
    app->screen.pushAction([this] {
        boxes.push_back(topBox());
        unlock();
    });
    app->screen.pushKey('y');
    deleteOutgoingFile("ANN.001");
    EXPECT_FALSE(sentExists("ANN.001"));
    EXPECT_EQ(sent("distrib.x"), "");

    // Without a script none is made.
    ::unlink(scriptPath().c_str());
    // ANN.001 is gone by now, so this part needs a file of its own. The empty listing at the end
    // shows both that it was deleted and that no distrib.x appeared.
    dir.write("sent/ANN.002", kept);
    answerBox('y');
    deleteOutgoingFile("ANN.002");
    EXPECT_EQ(sentNames(), std::vector<std::string>{});
}

} // namespace
