"""End-to-end tests of daily use with the real program in a tmux pane: the help, suspending to
the shell and coming back, and mail that arrives while a mailbox is open.

Usage: daily_use_test.py <wrenquill binary> [unittest arguments]
"""

import os
import sys
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installation import Installation  # noqa: E402
from tmux_session import TerminalChecks, TmuxSession, run_ms  # noqa: E402

PROGRAM = None


def message(header, body):
    """One message with its Content-Length (every line end counts one byte), as bytes."""
    length = sum(len(line.encode()) + 1 for line in body)
    return b"".join(line.encode() + b"\n"
                    for line in header + ["Content-Length: %d" % length, ""] + body)


def letter(subject, sender="ann@example.org", lines=("Hello.",)):
    return message(["From: Ann <%s>" % sender, "Sender: " + sender, "Subject: " + subject,
                    "Date: Mon, 3 Jan 2005 10:00:00 +0000"], list(lines))


INBOX = letter("Budget") + letter("Lunch") + letter("Trip")


def append(path, data):
    with open(path, "ab") as f:
        f.write(data)


def voluntary_switches(pid):
    """How often the process has given up the CPU to wait: once for each wake and wait."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return None


class DailyUseTest(unittest.TestCase, TerminalChecks):
    def install(self):
        inst = Installation(PROGRAM)
        self.addCleanup(inst.remove)
        self.inbox = inst.write_mailbox("INBOX.ELM", INBOX)
        return inst

    def started(self, argv=None, cols=80, rows=25):
        """The program alone in the pane, as the wrapper runs it (an orphaned process group),
        or the given command."""
        self.inst = self.install()
        session = TmuxSession(argv or [self.inst.program], cols=cols, rows=rows,
                              env={"PS1": "$ "})
        self.addCleanup(session.kill)
        session.start()
        if argv is None:
            self.wait_for_program(session)
        return session

    def wait_for_program(self, session):
        session.wait_for(lambda s: "Wrenquill" in s.split("\n")[24], what="the status line")

    def open_inbox(self, session):
        session.send_keys("F3")
        session.wait_for("Choose the mail file", what="the file dialog")
        session.send_text("INBOX.ELM")
        session.send_keys("Enter")
        session.wait_for("Message: 1/3", what="the message window")

    def colours(self, session):
        """The screen with its colours, below the menu row (whose memory figure changes)."""
        return session.run_tmux("capture-pane", "-p", "-e", "-t", "main").split("\n")[1:]

    def below_menu_row(self, screen):
        return screen.split("\n")[1:]

    # Help

    def test_f1_shows_the_help_and_esc_closes_it(self):
        session = self.started()
        self.open_inbox(session)
        before = self.below_menu_row(session.screen())
        session.send_keys("F1")
        screen = session.wait_for(" Help ", what="the help window")
        self.assertIn("Keys", screen)
        self.assertIn("Ctrl-PgUp, Ctrl-PgDn    first, last message", screen)
        session.send_keys("C-PageDown")
        screen = session.wait_for("Files", what="the end of the help")
        self.assertIn("Mailboxes, only read            " + self.inst.received + "*.ELM", screen)
        session.send_keys("Escape")
        session.wait_for(lambda s: self.below_menu_row(s) == before,
                         what="the screen before the help")

    # Suspend

    def test_ctrl_z_then_fg_restores_the_screen_also_over_a_dialog(self):
        session = self.started(["bash", "--norc", "--noprofile", "-i"])
        session.wait_for_row(0, "$")
        session.send_text(self.inst.program)
        session.send_keys("Enter")
        self.wait_for_program(session)
        self.open_inbox(session)
        for dialog in (False, True):
            if dialog:
                session.send_keys("F3")
                session.wait_for("Choose the mail file", what="the file dialog")
            start = self.colours(session)
            session.send_keys("C-z")
            session.wait_for("Stopped", what="the shell to report the stop")
            flags = session.pane_format(
                "#{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag} #{alternate_on}")
            self.assertEqual(flags.split(), ["0", "0", "0", "0"],
                             "mouse reporting off, normal screen")
            session.send_text("fg")
            session.send_keys("Enter")
            session.wait_for(lambda _: self.colours(session) == start,
                             what="the program's screen again")
            self.assert_program_owns_terminal(session)
        # The dialog still takes its keys, and the program quits as always.
        session.send_keys("Escape")
        session.wait_for(lambda s: "Choose the mail file" not in s, what="the dialog to close")
        session.send_keys("M-x")
        session.wait_for(lambda s: s.rstrip().endswith("$"), what="the prompt again")

    def test_ctrl_z_where_no_shell_could_continue_it_only_redraws(self):
        session = self.started()
        self.open_inbox(session)
        start = self.colours(session)
        session.send_keys("C-z")
        session.send_keys("C-Right")
        session.wait_for("Message: 2/3", what="the program to go on")
        self.assert_program_owns_terminal(session)
        session.send_keys("C-Left")
        session.wait_for(lambda _: self.colours(session) == start, what="the same screen")

    # New mail

    def test_an_appended_message_shows_within_two_seconds_and_the_current_message_stays(self):
        session = self.started()
        self.open_inbox(session)
        session.send_keys("C-Right")
        session.wait_for("Message: 2/3", what="the second message")
        # "Apples" sorts before the others: the current message becomes the third of four.
        appended = time.monotonic()
        append(self.inbox, letter("Apples"))
        screen = session.wait_for(
            lambda s: "Message: 3/4" in s and "New mail in INBOX.ELM" in s, timeout=2.0,
            what="the new mail within two seconds")
        print("new mail shown after %.2f s" % (time.monotonic() - appended))
        self.assertIn("Subj: Lunch", screen)
        self.assertIn("Apples", screen.split("\n")[2], "the new message heads the overview")
        # The hint stays until the next key.
        session.send_keys("C-Left")
        screen = session.wait_for("Message: 2/4", what="the message before")
        self.assertIn("Subj: Budget", screen)
        self.assertTrue(screen.split("\n")[24].rstrip().endswith("│ Wrenquill"), screen)

    def test_mail_that_comes_while_a_dialog_is_up_shows_after_it(self):
        session = self.started()
        self.open_inbox(session)
        session.send_keys("F3")
        session.wait_for("Choose the mail file", what="the file dialog")
        append(self.inbox, letter("Apples"))
        time.sleep(2.5)  # the looks that would have come meanwhile
        self.assertNotIn("New mail", session.screen())
        session.send_keys("Escape")
        session.wait_for(lambda s: "Message: 2/4" in s and "New mail in INBOX.ELM" in s,
                         timeout=2.5, what="the new mail once the dialog is gone")

    def test_a_truncated_file_is_read_anew(self):
        session = self.started()
        self.open_inbox(session)
        session.send_keys("C-Right", "C-Right")
        session.wait_for("Message: 3/3", what="the third message")
        os.truncate(self.inbox, len(letter("Budget")))
        screen = session.wait_for("changed on disk", timeout=3.0, what="the box")
        self.assertIn("INBOX.ELM changed on disk", screen)
        session.send_keys("Enter")
        screen = session.wait_for("Message: 1/1", what="the first message read anew")
        self.assertIn("Subj: Budget", screen)
        os.remove(self.inbox)
        screen = session.wait_for("is gone or holds", timeout=3.0, what="the box")
        self.assertIn("INBOX.ELM is gone or holds", screen)
        session.send_keys("Enter")
        session.wait_for(lambda s: "Message:" not in s and "INBOX.ELM" not in s,
                         what="the windows closed")

    # Idle

    def test_with_three_mailboxes_open_idle_takes_only_the_wakes_once_a_second(self):
        session = self.started()
        for name in ("INBOX.ELM", "OTHER.ELM", "THIRD.ELM"):
            if name != "INBOX.ELM":
                self.inst.write_mailbox(name, letter(name))
            session.send_keys("F3")
            session.wait_for("Choose the mail file", what="the file dialog")
            session.send_text(name)
            session.send_keys("Enter")
            session.wait_for(lambda s: s.count("received/" + name) >= 2,
                             what="the windows of " + name)
        pid = session.program_pid()
        time.sleep(1.5)
        switches, cpu = voluntary_switches(pid), run_ms(pid)
        time.sleep(10)  # measuring idleness needs the time to pass
        woke = voluntary_switches(pid) - switches
        used = run_ms(pid) - cpu
        print("idle 10 s with three mailboxes open: %d wakes, %.3f ms on the CPU" % (woke, used))
        self.assertGreaterEqual(woke, 8)
        self.assertLessEqual(woke, 14)
        self.assertLess(used, 30.0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: daily_use_test.py <wrenquill binary> [unittest arguments]")
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
