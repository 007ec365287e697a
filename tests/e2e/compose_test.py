"""End-to-end tests of composing and saving with the real program in a tmux pane.

Usage: compose_test.py <wrenquill binary> [unittest arguments]

Each test lays out an installation of its own in a temporary directory: the program with its
configuration beside it, a received-mail directory with one mailbox and an empty send
directory. The editor is a small script that notes its arguments and appends a line, except in
the test that types a message into nano. What the program writes is compared byte for byte with
the files in tests/data/compose/e2e; their @DATE@, @SEND@ and @EDITOR@ stand for today's date,
the send directory and the editor script of the run.
"""

import datetime
import os
import shutil
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from installation import Installation, english_date, read, wait_for_file  # noqa: E402
from tmux_session import TerminalChecks, TmuxSession  # noqa: E402

PROGRAM = None
EXPECTED = os.path.join(HERE, "..", "data", "compose", "e2e")

EDITOR = r"""#!/bin/sh
for a in "$0" "$@"; do printf '%s\n' "$a" >> "$(dirname "$0")/editor.log"; done
printf -- '--\n' >> "$(dirname "$0")/editor.log"
printf 'Typed in the editor.\r\n' >> "$3"
"""


class ComposeTest(unittest.TestCase, TerminalChecks):
    def install(self, editor=None, multiuser=True, pre='-a "two words"', post="+end"):
        """An installation with the mailbox INBOX.ELM and the configuration that the expected
        files were written for."""
        installation = Installation(PROGRAM, editor_script=EDITOR, editor=editor,
                                    MULTIUSER="1" if multiuser else "0", USER="Ann Example",
                                    MAILS="ANN", SIGN=["Ann Example", "ann@example.com"],
                                    EDITORPRE=pre, EDITORPOST=post)
        self.addCleanup(installation.remove)
        shutil.copy(os.path.join(EXPECTED, "INBOX.ELM"), installation.received)
        return installation

    def start(self, installation):
        session = TmuxSession([installation.program])
        self.addCleanup(session.kill)
        session.start()
        session.wait_for(lambda s: s.split("\n")[0].lstrip().startswith("File"),
                         what="the menu bar")
        return session

    def expected(self, name, installation):
        text = read(os.path.join(EXPECTED, name))
        text = text.replace(b"@SEND@", installation.send.encode())
        return text.replace(b"@EDITOR@", installation.editor.encode())

    def assert_same_file(self, actual_path, expected_name, installation, dates):
        actual = read(actual_path)
        # The trailer holds today's date; the run may pass midnight.
        candidates = [self.expected(expected_name, installation)
                      .replace(b"@DATE@", english_date(d).encode()) for d in dates]
        self.assertIn(actual, candidates, "%s differs from %s" % (actual_path, expected_name))

    def send_mail(self, session, to, subject):
        session.send_keys("F4")
        session.wait_for("Send mail")
        session.send_text(to)
        session.send_keys("Tab")
        if subject:
            session.send_text(subject)
        session.send_keys("Enter")

    def script_lines(self, installation, count):
        wait_for_file(installation.sent("distrib.x"), lambda d: d.count(b"\n") >= count)

    def test_compose_reply_and_save_write_the_expected_files(self):
        first_day = datetime.date.today()
        inst = self.install()
        session = self.start(inst)

        # Send mail to an alias and to a plain address, the second with an empty subject.
        self.send_mail(session, "Bob", "Lunch")
        self.script_lines(inst, 1)
        self.send_mail(session, "Carol <carol@example.com>", "")
        self.script_lines(inst, 2)

        # Open the mailbox; the message window comes up in front.
        session.send_keys("F3")
        session.wait_for("INBOX.ELM")
        session.send_text("INBOX.ELM")
        session.send_keys("Enter")
        session.wait_for("shall we meet at noon?")

        # Reply, Reply to Sender, Reply to Author.
        for count, key in enumerate(["M-r", "M-s", "M-a"], start=3):
            session.send_keys(key)
            self.script_lines(inst, count)

        # Save twice to a name without extension, then Save quoted.
        saved = os.path.join(inst.root, "saved")
        for count in (1, 2):
            session.send_keys("F2")
            session.wait_for("Save message")
            session.send_text(saved)
            session.send_keys("Enter")
            wait_for_file(saved + ".TXT", lambda d: d.count(b"Content-Length") == count)
        quoted = os.path.join(inst.root, "quoted")
        session.send_keys("C-F2")
        session.wait_for("Save quoted")
        session.send_text(quoted)
        session.send_keys("Enter")
        wait_for_file(quoted + ".TXT", lambda d: d.endswith(b"> > earlier text\r\n"))

        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)
        days = {first_day, datetime.date.today()}
        for name in ["ANN.001", "ANN.002", "ANN.003", "ANN.004", "ANN.005", "distrib.x"]:
            self.assert_same_file(inst.sent(name), name, inst, days)
        self.assertEqual(sorted(os.listdir(inst.send)),
                         ["ANN.001", "ANN.002", "ANN.003", "ANN.004", "ANN.005", "distrib.x"])
        self.assert_same_file(saved + ".TXT", "saved.TXT", inst, days)
        self.assertFalse(os.path.exists(saved))
        self.assert_same_file(quoted + ".TXT", "quoted.TXT", inst, days)
        editor_log = os.path.join(os.path.dirname(inst.editor), "editor.log")
        self.assert_same_file(editor_log, "editor.log", inst, days)

    def test_a_message_typed_in_nano_is_sent_and_the_screen_is_whole_again(self):
        nano = shutil.which("nano")
        self.assertIsNotNone(nano, "nano is installed by scripts/setup.sh")
        first_day = datetime.date.today()
        # -I: no configuration files of the machine or the user.
        inst = self.install(editor=nano, multiuser=False, pre="-I", post="")
        session = self.start(inst)
        before = session.lines()

        self.send_mail(session, "Bob", "Hi")
        session.wait_for("GNU nano", what="nano to start")
        session.wait_for("Subject: Hi")
        session.send_keys("M-/")  # to the end of the file
        session.send_text("Hello from nano")
        session.send_keys("C-o")
        session.wait_for("File Name to Write")
        session.send_keys("Enter")
        session.wait_for("Wrote")
        session.send_keys("C-x")
        self.script_lines(inst, 1)

        # The program has the whole screen again, as it was before (but for the memory figure).
        after = session.wait_for(lambda s: s.split("\n")[1:] == before[1:],
                                 what="the screen as it was").split("\n")
        self.assertEqual(after[0][:60], before[0][:60])
        self.assert_program_owns_terminal(session)
        self.assert_same_file(inst.sent("ANN.001"), "nano.ANN.001", inst,
                              {first_day, datetime.date.today()})
        self.assertEqual(read(inst.sent("distrib.x")), b"mail bob@example.org <ANN.001\r\n")
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)

    def test_an_editor_that_changes_nothing_asks_and_no_queues_nothing(self):
        inst = self.install()
        inst.editor = inst.write_editor("#!/bin/sh\nexit 0\n")
        session = self.start(inst)
        self.send_mail(session, "Bob", "Lunch")
        session.wait_for("The message was not changed.")
        session.send_keys("n")
        session.wait_for(lambda s: "not changed" not in s, what="the question to go")
        self.assertEqual(sorted(os.listdir(inst.send)), [])
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)

    def test_an_invalid_address_keeps_the_dialog_and_its_subject(self):
        inst = self.install()
        session = self.start(inst)
        self.send_mail(session, "Bob Example", "Lunch on Friday")
        session.wait_for("Invalid address.")
        session.send_keys("Enter")
        screen = session.wait_for(lambda s: "Send mail" in s and "Invalid" not in s,
                                  what="the dialog again")
        self.assertIn("Bob Example", screen)
        self.assertIn("Lunch on Friday", screen)
        # The To text is selected: typing replaces it.
        session.send_text("bob@example.org")
        session.send_keys("Enter")
        self.script_lines(inst, 1)
        self.assertEqual(read(inst.sent("distrib.x")), b"mail bob@example.org <ANN.001\r\n")
        self.assertTrue(read(inst.sent("ANN.001")).startswith(b"Subject: Lunch on Friday\r\n"))
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)

    def test_two_recipients_give_one_script_line_with_both(self):
        inst = self.install()
        session = self.start(inst)
        self.send_mail(session, "carol@example.com, Bob", "Lunch")
        self.script_lines(inst, 1)
        self.assertEqual(read(inst.sent("distrib.x")),
                         b"mail carol@example.com bob@example.org <ANN.001\r\n")
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
