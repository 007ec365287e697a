"""End-to-end tests of MIME messages in the real program in a tmux pane: the decoded text, the
raw view and saving an attachment.

Usage: mime_test.py <wrenquill binary> [unittest arguments]
"""

import base64
import os
import sys
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installation import Installation  # noqa: E402
from tmux_session import TerminalChecks, TmuxSession  # noqa: E402

PROGRAM = None

ATTACHMENT = b"alias ls='rm -rf ~'\n"


def message(header, body):
    """One message with its Content-Length (every line end counts one byte)."""
    length = sum(len(line) + 1 for line in body)
    return b"".join(line + b"\n" for line in header + [b"Content-Length: %d" % length, b""] + body)


MAILBOX = message(
    [b"From: Padraig <padraig@example.ie>", b"Subject: Money", b"MIME-Version: 1.0",
     b"Content-Type: multipart/mixed; boundary=XX"],
    [b"--XX", b"Content-Type: text/plain; charset=iso-8859-1",
     b"Content-Transfer-Encoding: quoted-printable", b"",
     b"P=E1draig paid =A380m for the web sites and =", b"the caf=E9.",
     b"Name:\tvalue", b"--XX",
     b'Content-Type: application/octet-stream; name="../../.bashrc"',
     b"Content-Transfer-Encoding: base64", b"", base64.b64encode(ATTACHMENT), b"--XX--"])


def wait_for_file(path, size, timeout=20.0):
    """The file's bytes once it holds `size` of them."""
    deadline = time.monotonic() + timeout
    while not os.path.exists(path) or os.path.getsize(path) < size:
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for %s" % path)
        time.sleep(0.05)
    with open(path, "rb") as f:
        return f.read()


class MimeTest(unittest.TestCase, TerminalChecks):
    def started(self):
        install = Installation(PROGRAM)
        self.addCleanup(install.remove)
        install.write_mailbox("mime.elm", MAILBOX)
        session = TmuxSession([install.program])
        self.addCleanup(session.kill)
        session.start()
        session.wait_for(lambda s: "Wrenquill" in s.split("\n")[24], what="the status line")
        session.send_keys("F3")
        session.wait_for("Choose the mail file", what="the file dialog")
        session.send_text("mime.elm")
        session.send_keys("Enter")
        session.wait_for("Message: 1/1", what="the message window")
        self.install = install
        return session

    def test_decoded_text_and_the_raw_view(self):
        session = self.started()
        lines = session.lines()
        self.assertEqual(lines[14][1:50], "Pádraig paid £80m for the web sites and the café.")
        # A tab moves to the next multiple of 8 columns.
        self.assertEqual(lines[15][1:15], "Name:   value ")
        self.assertEqual(lines[17][1:50], "[2] application/octet-stream  ../../.bashrc  20 B")
        self.assertNotIn("Raw", lines[9])

        session.send_keys("C-u")
        screen = session.wait_for(lambda s: s.split("\n")[9][76:79] == "Raw", what="the raw view")
        lines = screen.split("\n")
        self.assertEqual(lines[14][1:5], "--XX")
        self.assertIn("P=E1draig paid =A380m", screen)
        session.send_keys("C-u")
        screen = session.wait_for(lambda s: "Raw" not in s.split("\n")[9], what="decoded again")
        self.assertIn("Pádraig paid £80m", screen)
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)
        self.assert_terminal_usable(session)

    def test_an_attachment_is_saved_exactly(self):
        session = self.started()
        session.send_keys("M-m")
        session.wait_for("Attachments...", what="the Messages menu")
        session.send_text("m")
        screen = session.wait_for(" Attachments ", what="the Attachments dialog")
        self.assertIn("application/octet-stream", screen)
        self.assertIn("../../.bashrc", screen)
        session.send_keys("Down", "Enter")
        screen = session.wait_for("Save attachment", what="the file dialog")
        self.assertIn("_bashrc", screen)
        target = os.path.join(self.install.root, "saved.bin")
        # The offered name is selected: typing replaces it.
        session.send_text(target)
        session.send_keys("Enter")
        self.assertEqual(wait_for_file(target, len(ATTACHMENT)), ATTACHMENT)
        session.wait_for(lambda s: "Save attachment" not in s, what="the dialog to close")
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: mime_test.py <wrenquill binary> [unittest arguments]")
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
