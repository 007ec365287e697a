"""End-to-end tests of the program in a real tmux pane, on a temporary installation.

Usage: wrenquill_test.py <wrenquill binary> [unittest arguments]
"""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installation import Installation  # noqa: E402
from tmux_session import TerminalChecks, TmuxSession  # noqa: E402

PROGRAM = None


def message(header, body):
    """One message with its Content-Length (every line end counts one byte), as bytes: texts
    in UTF-8, lone surrogates (\\udcXX) as the raw byte XX."""
    def raw(line):
        return line.encode("utf-8", "surrogateescape")
    length = sum(len(raw(line)) + 1 for line in body)
    return b"".join(raw(line) + b"\n"
                    for line in header + ["Content-Length: %d" % length, ""] + body)


INBOX = (
    message(["From: Ann Smith <ann@example.org>", "Sender: ann@example.org",
             "Subject: Lunch on Friday", "Date: Mon, 3 Jan 2005 10:00:00 +0000"],
            ["Shall we meet at noon?", "> you asked about Friday", "Ann"]) +
    message(["From: Bob Jones <bob@example.org>", "Sender: bob@example.org",
             "Subject: Budget", "Date: Tue, 4 Jan 2005 11:00:00 +0000"],
            ["Numbers for the budget line %d" % i for i in range(1, 41)]) +
    message(["From: Cy <cy@example.org>", "Sender: cy@example.org", "Subject: Trip report",
             "Date: Wed, 5 Jan 2005 12:00:00 +0000"],
            ["We came back on Sunday."]))

# UTF-8 and bytes that would drive a terminal if they reached it raw: a title, clearing the
# screen, line-drawing mode, colours, C1 controls and 8-bit bytes that are no UTF-8.
STRANGE = (
    message(["From: Zoë Müller <zoe@example.de>", "Sender: zoe@example.de",
             "Subject: Grüße aus Köln, 日本語"],
            ["Liebe Grüße", "日本語のテキスト", "\x1b]0;owned\x07title set?"]) +
    message(["From: \x1b]2;evil\x07Mallory", "Sender: zz@example.org",
             "Subject: \x1b[2J\x1b[H\x1b[31mcleared \udc9b31m \udcff\udcfe"],
            ["\x1b(0lqqk\x1b(B", "\x1b[5;5H\x1b[Khere", "\x1bc reset", "\x07\x08\x0e\x0f",
             "\udcc3\x28\udca0\udca1 " + "x" * 2000]))

# Today's mail: field names in other letter case, encoded words, a folded subject, a tab and
# a message with an empty body.
TODAY = (
    message(["from: =?utf-8?q?J=C3=B6rg?= <joerg@example.de>",
             "SUBJECT: =?utf-8?q?Gr=C3=BC=C3=9Fe?= and", "  more news"],
            ["col1\tcol2", "done"]) +
    message(["From: Empty <empty@example.org>", "Subject: Nothing"], []))

OTHER = message(["From: Dee <dee@example.org>", "Sender: dee@example.org",
                 "Subject: Other news"], ["Nothing much."])


def active_frame_at(y):
    """Whether the window whose top edge is row y is the active one (double lines)."""
    return lambda screen: screen.split("\n")[y].startswith("╔")


class WrenquillTest(unittest.TestCase, TerminalChecks):
    def started(self, cols=80, rows=25):
        """The program on an installation whose received directory holds inbox.elm, OTHER.ELM,
        strange.elm and a file without messages."""
        install = Installation(PROGRAM)
        self.addCleanup(install.remove)
        for name, text in (("inbox.elm", INBOX), ("OTHER.ELM", OTHER), ("strange.elm", STRANGE),
                           ("today.elm", TODAY),
                           ("empty.elm", b"From: nobody\n\nno length here\n")):
            install.write_mailbox(name, text)
        session = TmuxSession([install.program], cols=cols, rows=rows)
        self.addCleanup(session.kill)
        session.start()
        session.wait_for(lambda s: "Wrenquill" in s.split("\n")[rows - 1],
                         what="the status line")
        self.install = install
        return session

    def open_mailbox(self, session, name):
        session.send_keys("F3")
        session.wait_for("Choose the mail file", what="the file dialog")
        session.send_text(name)
        session.send_keys("Enter")

    def test_browse_a_mailbox_and_quit(self):
        session = self.started()
        self.assert_program_owns_terminal(session)
        self.assertIn("Alt-F3 Close │ Wrenquill", session.row(24))

        session.send_keys("F3")
        screen = session.wait_for("Choose the mail file", what="the file dialog")
        self.assertIn(" Open mailbox ", screen)
        self.assertIn("inbox.elm", screen)
        self.assertIn("OTHER.ELM", screen)
        session.send_text("inbox.elm")
        session.send_keys("Enter")

        # The overview on rows 1 to 7, the message window below and in front.
        screen = session.wait_for("Message: 1/3", what="the message window")
        lines = screen.split("\n")
        self.assertIn(self.install.received + "inbox.elm", lines[1])
        self.assertTrue(lines[1].startswith("┌"), lines[1])
        self.assertTrue(lines[8].startswith("╔"), lines[8])
        self.assertIn("ann@exam│Ann Smith <ann@examp│Lunch on Friday", lines[2])
        self.assertIn("bob@exam│Bob Jones <bob@examp│Budget", lines[3])
        self.assertEqual(lines[10][1:26], "Sent: ann@example.org    ")
        self.assertEqual(lines[13][1:28], "Subj: Lunch on Friday      ")
        self.assertEqual(lines[14][1:23], "Shall we meet at noon?")
        self.assertEqual(lines[15][1:25], "> you asked about Friday")

        # Ctrl-Right steps to the next message.
        session.send_keys("C-Right")
        screen = session.wait_for("Message: 2/3")
        self.assertIn("Numbers for the budget line 1 ", screen)
        # The arrows scroll the body.
        session.send_keys("Down", "Down")
        session.wait_for(lambda s: s.split("\n")[14][1:31] == "Numbers for the budget line 3 ",
                         what="the body scrolled by two lines")

        # F6: the overview comes forward; its arrows move through the messages.
        session.send_keys("F6")
        session.wait_for(active_frame_at(1), what="the overview in front")
        session.send_keys("Down")
        screen = session.wait_for("Message: 3/3")
        self.assertIn("We came back on Sunday.", screen)
        session.send_keys("Up")
        session.wait_for("Message: 2/3")

        # Enter brings the message window forward, on the same message.
        session.send_keys("Enter")
        session.wait_for(active_frame_at(8), what="the message window in front")

        # Alt-H: the header window over the top band.
        session.send_keys("M-h")
        # The message window's strip shows the From line too: wait for what only the header
        # window shows.
        screen = session.wait_for(lambda s: "Content-Length: " in s and active_frame_at(1)(s),
                                  what="the header window")
        self.assertTrue(screen.split("\n")[1].startswith("╔"))
        self.assertIn("From: Bob Jones <bob@example.org>", screen.split("\n")[2])

        # Alt-O: the overview comes back in front of it.
        session.send_keys("M-o")
        screen = session.wait_for("ann@exam│Ann Smith", what="the overview in front")
        self.assertTrue(screen.split("\n")[1].startswith("╔"))

        # Alt-V: the message window.
        session.send_keys("M-v")
        session.wait_for(active_frame_at(8), what="the message window in front")

        # Alt-F3 closes it; the overview stays.
        session.send_keys("M-F3")
        screen = session.wait_for(lambda s: "Message: 2/3" not in s, what="the window to close")
        self.assertIn("ann@exam│Ann Smith", screen)

        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)
        self.assert_terminal_usable(session)

    def test_esc_in_the_file_dialog_opens_nothing(self):
        session = self.started()
        # Below the menu row, whose free-memory figure moves on its own.
        before = session.lines()[1:]
        session.send_keys("F3")
        session.wait_for("Choose the mail file", what="the file dialog")
        session.send_keys("Escape")
        session.wait_for(lambda s: "Choose the mail file" not in s, what="the dialog to close")
        self.assertEqual(session.lines()[1:], before)

    def test_a_file_without_messages(self):
        session = self.started()
        self.open_mailbox(session, "empty.elm")
        screen = session.wait_for("Invalid mailbox file", what="the error box")
        self.assertIn("Error", screen)
        session.send_keys("Enter")
        session.wait_for(lambda s: "Invalid mailbox file" not in s, what="the box to close")
        self.assertNotIn("Message:", session.screen())

    def test_on_a_screen_of_132_by_43(self):
        session = self.started(132, 43)
        self.open_mailbox(session, "OTHER.ELM")
        screen = session.wait_for("Message: 1/1", what="the message window")
        lines = screen.split("\n")
        # Both windows span the screen's width; the message window reaches the status line.
        self.assertTrue(lines[1].startswith("┌") and lines[1].endswith("┐"), lines[1])
        self.assertTrue(lines[7].startswith("└"), lines[7])
        self.assertTrue(lines[8].startswith("╔") and lines[8].endswith("╗"), lines[8])
        self.assertTrue(lines[41].startswith("╚"), lines[41])
        self.assertIn("Wrenquill", lines[42])
        # The free-memory figure ends in column 79; the menu bar goes on to its right.
        self.assertRegex(lines[0][60:80], r"^ +[0-9]+$")
        self.assertEqual(lines[0][80:].strip(), "")
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)

    def test_mail_texts_never_disturb_the_terminal(self):
        session = self.started()
        title = session.pane_format("#{pane_title}")
        status_line = session.row(24)
        self.open_mailbox(session, "strange.elm")
        screen = session.wait_for("Message: 1/2", what="the message window")
        lines = screen.split("\n")
        # UTF-8 reads as its letters, in the overview and the header strip.
        self.assertIn("│Grüße aus Köln, 日本語", lines[2])
        self.assertIn("Subj: Grüße aus Köln, 日本語", lines[13])
        self.assertIn("日本語のテキスト", screen)
        self.assertIn("←]0;owned•title set?", screen)
        # The other message: its escape sequences show as glyphs, nothing happens to the screen.
        session.send_keys("C-Right")
        screen = session.wait_for("Message: 2/2")
        lines = screen.split("\n")
        self.assertIn("From: ←]2;evil•Mallory", lines[11])
        self.assertIn("Subj: ←[2J←[H←[31mcleared ¢31m \u00a0■", lines[13])
        self.assertIn("←(0lqqk←(B", lines[14])
        self.assertIn("←[5;5H←[Khere", lines[15])
        self.assertIn("←c reset", lines[16])
        self.assertIn("•◘♫☼", lines[17])
        self.assertTrue(lines[18][1:].startswith("├(áí xxxx"), lines[18])
        session.send_keys("End")
        session.wait_for(lambda s: s.split("\n")[18][1:79] == "x" * 78,
                         what="the long line scrolled to its end")
        # The frames, the menu bar and the status line are where they were.
        rows = session.lines()
        self.assertTrue(rows[1].startswith("┌") and rows[1].endswith("┐"), rows[1])
        self.assertTrue(rows[7].startswith("└") and rows[7].endswith("┘"), rows[7])
        self.assertTrue(rows[8].startswith("╔") and rows[8].endswith("╗"), rows[8])
        self.assertTrue(rows[23].startswith("╚") and rows[23].endswith("┘"), rows[23])
        self.assertEqual(rows[24], status_line)
        self.assertTrue(rows[0].startswith("  File  Messages  Window"), rows[0])
        self.assertEqual(session.pane_format("#{pane_title}"), title)
        self.assert_program_owns_terminal(session)
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)
        self.assert_terminal_usable(session)

    def test_todays_header_fields_and_tabs(self):
        session = self.started()
        self.open_mailbox(session, "today.elm")
        # The empty message counts too.
        screen = session.wait_for("Message: 1/2", what="the message window")
        lines = screen.split("\n")
        self.assertIn("│Jörg <joerg@example.│Grüße and more news", lines[2])
        self.assertIn("│Empty <empty@example│Nothing", lines[3])
        self.assertIn("From: Jörg <joerg@example.de>", lines[11])
        self.assertIn("Subj: Grüße and more news", lines[13])
        self.assertTrue(lines[14][1:].startswith("col1    col2 "), lines[14])
        # The header window shows the lines as they are in the file.
        session.send_keys("M-h")
        screen = session.wait_for("SUBJECT: =?utf-8?q?Gr=C3=BC=C3=9Fe?= and",
                                  what="the header window")
        self.assertIn("  more news", screen)
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)

    def test_idle_program_uses_no_cpu(self):
        session = self.started()
        self.open_mailbox(session, "inbox.elm")
        session.wait_for("Message: 1/3")
        self.assert_idle_cpu_below(session.program_pid(), 10.0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: wrenquill_test.py <wrenquill binary> [unittest arguments]")
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
