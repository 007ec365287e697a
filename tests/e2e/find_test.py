"""End-to-end tests of Find and Find next in the real program in a tmux pane: a word in one
body, Find next round the mailbox, and a long search of a large generated mailbox that is
stopped with Esc or goes on while a key waits.

Usage: find_test.py <wrenquill binary> [unittest arguments]
"""

import os
import sys
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installation import Installation, make_mailbox  # noqa: E402
from tmux_session import TerminalChecks, TmuxSession  # noqa: E402

PROGRAM = None


def wait_until(session, text, timeout=60.0):
    """The first screen that shows text: the progress box changes as it is read, so a screen
    need not stay the same to count."""
    deadline = time.monotonic() + timeout
    while True:
        screen = session.screen()
        if text in screen:
            return screen
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for %r; the screen was:\n%s" % (text, screen))
        time.sleep(0.02)


def message(header, body):
    """One message with its Content-Length (every line end counts one byte)."""
    length = sum(len(line.encode()) + 1 for line in body)
    return b"".join(line.encode() + b"\n"
                    for line in header + ["Content-Length: %d" % length, ""] + body)


INBOX = (
    message(["From: Ann <ann@example.org>", "Sender: ann@example.org", "Subject: Lunch"],
            ["Shall we meet at noon?", "Ann"]) +
    message(["From: Bob <bob@example.org>", "Sender: bob@example.org", "Subject: Budget"],
            ["Numbers for the budget line %d" % i for i in range(1, 41)]) +
    message(["From: Cy <cy@example.org>", "Sender: cy@example.org", "Subject: Trip report"],
            ["We came back on", "Sunday, late."]))

# The one message of the large mailbox that holds the word.
NEEDLE = message(["From: Nina <nina@example.org>", "Subject: Birds"],
                 ["Seen today:", "a pelican on the pier"])


class FindTest(unittest.TestCase, TerminalChecks):
    def started(self, name, argv_prefix=()):
        session = TmuxSession([*argv_prefix, self.install.program])
        self.addCleanup(session.kill)
        session.start()
        session.wait_for(lambda s: "Wrenquill" in s.split("\n")[24], what="the status line")
        session.send_keys("F3")
        session.wait_for("Choose the mail file", what="the file dialog")
        session.send_text(name)
        session.send_keys("Enter")
        return session

    def setUp(self):
        self.install = Installation(PROGRAM)
        self.addCleanup(self.install.remove)

    def find(self, session, text, body=True):
        """Ctrl-F, the text, Body checked once (the dialog keeps it), OK."""
        session.send_keys("C-f")
        session.wait_for("Text to find", what="the Find dialog")
        session.send_text(text)
        if body:
            session.send_keys("M-b")
        session.send_keys("Enter")

    def test_a_word_in_one_body_and_find_next_round_the_mailbox(self):
        self.install.write_mailbox("inbox.elm", INBOX)
        session = self.started("inbox.elm")
        session.wait_for("Message: 1/3", what="the message window")
        self.find(session, "sunday")
        screen = session.wait_for("Message: 3/3", what="the message with the word")
        lines = screen.split("\n")
        # A body shorter than the window stays where it is; its line in view.
        self.assertEqual(lines[15][1:14], "Sunday, late.")
        self.assertNotIn("Find", lines[5] + lines[6])
        # The only match: Find next goes round and comes back to it.
        session.send_keys("C-l")
        screen = session.wait_for(lambda s: "Message: 3/3" in s and "Sunday, late." in s)
        self.assertNotIn("Not found.", screen)
        # From the last message round to the first: Find again, another word.
        session.send_keys("C-f")
        session.wait_for("Text to find", what="the Find dialog")
        session.send_text("NOON")
        session.send_keys("Enter")
        screen = session.wait_for("Message: 1/3", what="the first message")
        self.assertEqual(screen.split("\n")[14][1:23], "Shall we meet at noon?")
        session.send_keys("C-l")
        session.wait_for(lambda s: "Message: 1/3" in s and "Not found." not in s)
        # A word that no message holds.
        session.send_keys("C-f")
        session.wait_for("Text to find", what="the Find dialog")
        session.send_text("pelican")
        session.send_keys("Enter")
        session.wait_for("Not found.", what="the answer")
        session.send_keys("Enter")
        session.wait_for(lambda s: "Not found." not in s and "Message: 1/3" in s)
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)
        self.assert_terminal_usable(session)

    def large_mailbox(self):
        """A generated mailbox of MIME mail, slow to search on one core, with the one message
        that holds the word last in the file."""
        path = os.path.join(self.install.received, "large.elm")
        make_mailbox(PROGRAM, path, "--seed", "9", "--messages", "100000",
                     "--mime-per-10000", "10000")
        with open(path, "ab") as f:
            f.write(NEEDLE)
        # One core: one worker, so the search takes a few seconds.
        session = self.started("large.elm", ("taskset", "-c", "0"))
        session.wait_for("Message: 1/100001", what="the large mailbox", timeout=120)
        return session

    def test_esc_stops_a_long_search_and_the_message_stays(self):
        session = self.large_mailbox()
        before = session.lines()[9:14]
        self.find(session, "pelican")
        wait_until(session, "Searching the messages")
        session.send_keys("Escape")
        screen = session.wait_for(lambda s: "Searching the messages" not in s,
                                  what="the box to go")
        self.assertIn("Message: 1/100001", screen)
        self.assertEqual(screen.split("\n")[9:14], before)
        self.assertNotIn("pelican", screen)
        self.assertNotIn("Not found.", screen)
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)

    def test_a_key_typed_during_a_search_is_handled_after_it(self):
        session = self.large_mailbox()
        session.send_keys("F6")  # the overview in front
        session.wait_for(lambda s: s.split("\n")[1].startswith("╔"), what="the overview")
        self.find(session, "pelican")
        wait_until(session, "Searching the messages")
        session.send_keys("Down")
        screen = session.wait_for(lambda s: "Searching the messages" not in s,
                                  what="the search to end", timeout=120)
        # The Down came after the match: the overview stands on the message after it.
        self.assertNotIn("pelican", screen)
        found = [line for line in screen.split("\n") if "Message: " in line][0]
        shown = int(found.split("Message: ")[1].split("/")[0])
        session.send_keys("Up")
        screen = session.wait_for("Message: %d/100001" % (shown - 1), what="the message before")
        self.assertIn("a pelican on the pier", screen)
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: find_test.py <wrenquill binary> [unittest arguments]")
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
