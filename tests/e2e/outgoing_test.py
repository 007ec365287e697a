"""End-to-end tests of the Outgoing mail window with the real program in tmux panes: listing,
showing, sending and deleting kept files, and two copies that send into one send directory
with the window open in both.

Usage: outgoing_test.py <wrenquill binary> [unittest arguments]
"""

import datetime
import os
import re
import sys
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installation import Installation, english_date, read, wait_for_file  # noqa: E402
from tmux_session import TerminalChecks, TmuxSession  # noqa: E402

PROGRAM = None

# Writes the kept message anew with another body, its old trailer left as it was.
REWRITING_EDITOR = r"""#!/bin/sh
for last; do :; done
printf 'Subject: Lunch\r\n\r\nSee you at noon.\r\n\r\nMessage written offline on May 1, 1990' \
    > "$last"
"""

KEPT = b"Subject: Lunch\r\n\r\nHello.\r\n\r\nMessage written offline on May 1, 1990"


def put(path, data, when):
    with open(path, "wb") as f:
        f.write(data)
    os.utime(path, (when, when))


class OutgoingTest(unittest.TestCase, TerminalChecks):
    def install(self, **settings):
        inst = Installation(PROGRAM, MAILS="ANN", **settings)
        self.addCleanup(inst.remove)
        return inst

    def start(self, inst):
        session = TmuxSession([inst.program], env={"TZ": "UTC"})
        self.addCleanup(session.kill)
        session.start()
        session.wait_for(lambda s: "Wrenquill" in s.split("\n")[24], what="the status line")
        return session

    def open_window(self, session):
        session.send_keys("M-f")
        session.wait_for("Outgoing mail", what="the File menu")
        session.send_keys("g")
        return session.wait_for(lambda s: "Recipients" in s, what="the Outgoing mail window")

    def test_listing_showing_sending_and_deleting(self):
        inst = self.install(editor_script=REWRITING_EDITOR)
        base = datetime.datetime(2021, 3, 4, 5, 6, tzinfo=datetime.timezone.utc).timestamp()
        put(inst.sent("ANN.001"), KEPT, base)
        put(inst.sent("ANN.002"), b"Subject: Budget\r\n\r\nFigures.\r\n", base + 3600)
        put(inst.sent("ANN.003"), b"Subject: Old one\r\n", base - 86400)
        put(inst.sent("BOB.004"), b"Subject: Not mine\r\n", base)
        with open(inst.sent("distrib.x"), "wb") as f:
            f.write(b"mail carol@example.com <ANN.002\r\n")
        session = self.start(inst)
        screen = self.open_window(session)
        rows = [line[4:75] for line in screen.split("\n")[3:7]]
        self.assertEqual(rows, [
            "Name         Time                Size Recipients       Subject         ",
            "ANN.002      2021-03-04 06:06    29 B carol@example.co Budget          ",
            "ANN.001      2021-03-04 05:06    66 B not sent         Lunch           ",
            "ANN.003      2021-03-03 05:06    18 B not sent         Old one         ",
        ])
        self.assertNotIn("BOB.004", screen)

        # Enter shows the focused file; Esc goes back to the list.
        session.send_keys("Down", "Enter")
        session.wait_for("Hello.", what="the file's text")
        session.send_keys("Escape")
        session.wait_for(lambda s: "Recipients" in s and "Hello." not in s, what="the list")

        # Send: the dialog has the subject and an empty To.
        session.send_keys("s")
        screen = session.wait_for("Send mail", what="the Send mail dialog")
        self.assertIn("Subject: Lunch", screen)
        session.send_text("Bob")
        session.send_keys("Enter")
        wait_for_file(inst.sent("distrib.x"), lambda d: d.count(b"\n") == 2)
        self.assertEqual(read(inst.sent("distrib.x")),
                         b"mail carol@example.com <ANN.002\r\nmail bob@example.org <ANN.001\r\n")
        today = {datetime.date.today(), datetime.date.today() - datetime.timedelta(days=1)}
        self.assertIn(read(inst.sent("ANN.001")),
                      [b"Subject: Lunch\r\n\r\nSee you at noon.\r\n\r\nMessage written offline on "
                       + english_date(d).encode() for d in today])
        session.wait_for(lambda s: "bob@example.org" in s, what="the list to show it sent")

        # Delete asks; Enter answers No, the default; then Yes removes it. ANN.001, sent now,
        # is newest and has the focus.
        session.send_keys("Down", "Down")
        session.send_keys("d")
        session.wait_for("Delete ANN.003?")
        session.send_keys("Enter")
        session.wait_for(lambda s: "Delete ANN.003?" not in s, what="the question to go")
        self.assertTrue(os.path.exists(inst.sent("ANN.003")))
        session.send_keys("d")
        session.wait_for("Delete ANN.003?")
        session.send_keys("y")
        session.wait_for(lambda s: "ANN.003" not in s, what="the file to go from the list")
        self.assertFalse(os.path.exists(inst.sent("ANN.003")))

        # Both files left are the transport's: no dialog, no question.
        session.send_keys("s", "d")
        time.sleep(0.5)
        screen = session.screen()
        self.assertNotIn("Send mail", screen)
        self.assertNotIn("Delete ANN", screen)
        self.assertEqual(read(inst.sent("ANN.002")), b"Subject: Budget\r\n\r\nFigures.\r\n")

        session.send_keys("Escape")
        session.wait_for(lambda s: "Recipients" not in s, what="the window to close")
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)

    def test_two_copies_with_the_window_open_lose_no_line(self):
        inst = self.install()
        copies = [self.start(inst), self.start(inst)]
        for session in copies:
            self.open_window(session)
        per_copy = 6
        # Both copies compose at once: each key goes to one copy, then the same to the other.
        for n in range(per_copy):
            for copy, session in enumerate(copies):
                session.send_keys("F4")
            for copy, session in enumerate(copies):
                session.wait_for("Send mail", what="the Send mail dialog of copy %d" % copy)
            for copy, session in enumerate(copies):
                session.send_text("Bob")
                session.send_keys("Tab")
                session.send_text("copy %d number %d" % (copy, n))
                session.send_keys("Enter")
            for copy, session in enumerate(copies):
                session.wait_for(lambda s: "Send mail" not in s,
                                 what="copy %d to finish its message" % copy)
        script = wait_for_file(inst.sent("distrib.x"),
                               lambda d: d.count(b"\n") == 2 * per_copy)
        lines = script.split(b"\r\n")
        self.assertEqual(lines[-1], b"")
        names = set()
        for line in lines[:-1]:
            match = re.fullmatch(rb"mail bob@example\.org <(ANN\.\d{3})", line)
            self.assertIsNotNone(match, line)
            names.add(match.group(1))
            text = read(inst.sent(match.group(1).decode()))
            self.assertTrue(text.startswith(b"Subject: copy "), text)
            self.assertIn(b"\r\nTyped in the editor.\r\n", text)
            self.assertIn(b"\r\nMessage written offline on ", text)
        self.assertEqual(len(names), 2 * per_copy)
        # Each window lists every file as sent once it has looked again.
        for copy, session in enumerate(copies):
            session.send_keys("Down")
            screen = session.wait_for(
                lambda s: s.count("bob@example.org") == 2 * per_copy,
                what="copy %d to list all files sent" % copy)
            self.assertNotIn("not sent", screen)
        for session in copies:
            session.send_keys("M-x")
            self.assertEqual(session.exit_status(), 0)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
