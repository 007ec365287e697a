"""Faults injected into the real program in a tmux pane, on a temporary installation: signals
while the interface or the editor runs, editors that fail, a distribution script that cannot be
written, a send directory that is missing, read-only or full, a mailbox that changes while it is
scrolled, and configuration files that cannot be read. Each fault gives its message box (or
behaviour) and loses nothing already written; the terminal is usable afterwards.

Usage: faults_test.py <wrenquill binary> [unittest arguments]
"""

import fcntl
import os
import signal
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from installation import Installation  # noqa: E402
from tmux_session import TerminalChecks, TmuxSession  # noqa: E402

PROGRAM = None

HEAD = b"Subject: Hi\r\n\r\n"
TRAILER_START = b"\r\nTest User\r\n\r\nMessage written offline on "

# Writes a line into the file, notes its pid and waits until a signal ends it.
WAITING_EDITOR = r"""#!/bin/sh
for last; do :; done
printf 'Saved before the signal.\r\n' >> "$last"
echo $$ > "$(dirname "$0")/editor.pid"
sleep 300 &
wait
"""

CRASHING_EDITOR = """#!/bin/sh
kill -SEGV $$
"""

DELETING_EDITOR = """#!/bin/sh
for last; do :; done
rm -f "$last"
"""


def wait_until(predicate, what, timeout=20.0):
    deadline = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def alive(pid):
    """True while the process exists and is not a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class FaultTest(unittest.TestCase, TerminalChecks):
    def install(self, **options):
        inst = Installation(PROGRAM, **options)
        self.addCleanup(inst.remove)
        return inst

    def start(self, inst, prefix=()):
        session = TmuxSession([*prefix, inst.program])
        self.addCleanup(session.kill)
        session.start()
        session.wait_for(lambda s: s.split("\n")[0].lstrip().startswith("File"),
                         what="the menu bar")
        return session

    def send_mail(self, session):
        session.send_keys("F4")
        session.wait_for("Send mail")
        session.send_text("Bob")
        session.send_keys("Tab")
        session.send_text("Hi")
        session.send_keys("Enter")

    def answer(self, session, text, key, comes_back=False):
        """Answers the box that shows text; unless the answer brings the same box back, waits
        for it to go."""
        session.wait_for(text)
        session.send_keys(key)
        if not comes_back:
            session.wait_for(lambda s: text not in s, what="the box to close")

    def quit(self, session):
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)
        self.assert_terminal_usable(session)

    def script_lines(self, inst):
        path = inst.sent("distrib.x")
        return read(path).split(b"\r\n")[:-1] if os.path.isfile(path) else []

    def assert_sent_whole(self, inst, name):
        """The script holds exactly one whole line, naming the outgoing file."""
        self.assertEqual(read(inst.sent("distrib.x")), b"mail bob@example.org <" +
                         name.encode() + b"\r\n")
        self.assertTrue(os.path.isfile(inst.sent(name)))

    def open_mailbox(self, session, name):
        session.send_keys("F3")
        session.wait_for("Choose the mail file")
        session.send_text(name)
        session.send_keys("Enter")
        session.wait_for("Message: 1/")

    # Signals

    def signal_while_the_interface_runs(self, number):
        inst = self.install()
        inst.mailbox("INBOX.ELM", "--seed", "1", "--messages", "5", "--max-body-lines", "40")
        session = self.start(inst)
        self.open_mailbox(session, "INBOX.ELM")
        os.kill(session.program_pid(), number)
        self.assertEqual(session.exit_status(), 128 + number)
        self.assert_terminal_usable(session)

    def test_sigterm_while_the_interface_runs(self):
        self.signal_while_the_interface_runs(signal.SIGTERM)

    def test_sighup_while_the_interface_runs(self):
        self.signal_while_the_interface_runs(signal.SIGHUP)

    def signal_while_the_editor_runs(self, number):
        inst = self.install(editor_script=WAITING_EDITOR)
        session = self.start(inst)
        self.send_mail(session)
        pid_file = os.path.join(inst.tools, "editor.pid")
        wait_until(lambda: os.path.exists(pid_file) and read(pid_file).strip(), "the editor")
        editor = int(read(pid_file))
        os.kill(session.program_pid(), number)
        self.assertEqual(session.exit_status(), 128 + number)
        wait_until(lambda: not alive(editor), "the editor to end")
        # What the editor saved stays as it was: no trailer, and nothing queued.
        self.assertEqual(read(inst.sent("TEST.001")), HEAD + b"Saved before the signal.\r\n")
        self.assertEqual(sorted(os.listdir(inst.send)), ["TEST.001"])
        self.assert_terminal_usable(session)

    def test_sigterm_while_the_editor_runs(self):
        self.signal_while_the_editor_runs(signal.SIGTERM)

    def test_sighup_while_the_editor_runs(self):
        self.signal_while_the_editor_runs(signal.SIGHUP)

    # Editors that fail

    def test_an_editor_that_is_missing(self):
        inst = self.install(editor="/nonexistent/editor")
        session = self.start(inst)
        self.send_mail(session)
        self.answer(session, "Error while editing: -1", "Enter")
        self.answer(session, "Send it anyway?", "n")
        self.assertEqual(self.script_lines(inst), [])
        self.assertTrue(read(inst.sent("TEST.001")).startswith(HEAD + TRAILER_START))
        self.quit(session)

    def test_an_editor_that_crashes(self):
        inst = self.install(editor_script=CRASHING_EDITOR)
        session = self.start(inst)
        self.send_mail(session)
        self.answer(session, "Error while editing: %d" % (128 + signal.SIGSEGV), "Enter")
        self.answer(session, "Send it anyway?", "y")
        self.assert_sent_whole(inst, "TEST.001")
        self.quit(session)

    def test_an_editor_killed_by_a_signal(self):
        inst = self.install(editor_script=WAITING_EDITOR)
        session = self.start(inst)
        self.send_mail(session)
        pid_file = os.path.join(inst.tools, "editor.pid")
        wait_until(lambda: os.path.exists(pid_file) and read(pid_file).strip(), "the editor")
        os.kill(int(read(pid_file)), signal.SIGKILL)
        self.answer(session, "Error while editing: %d" % (128 + signal.SIGKILL), "Enter")
        self.answer(session, "Send it anyway?", "n")
        self.assertEqual(self.script_lines(inst), [])
        self.assertTrue(read(inst.sent("TEST.001")).startswith(
            HEAD + b"Saved before the signal.\r\n" + TRAILER_START))
        self.quit(session)

    def test_an_editor_that_deletes_its_file(self):
        inst = self.install(editor_script=DELETING_EDITOR)
        session = self.start(inst)
        self.send_mail(session)
        wait_until(lambda: self.script_lines(inst), "the script line")
        self.assert_sent_whole(inst, "TEST.001")
        self.assertTrue(read(inst.sent("TEST.001")).startswith(TRAILER_START))
        self.quit(session)

    # The distribution script

    def test_a_locked_script_is_asked_about_until_it_is_free(self):
        inst = self.install()
        script = open(inst.sent("distrib.x"), "ab")
        self.addCleanup(script.close)
        fcntl.flock(script, fcntl.LOCK_EX)
        session = self.start(inst)
        self.send_mail(session)
        self.answer(session, "Perhaps somebody else", "y", comes_back=True)
        session.wait_for("Perhaps somebody else")
        fcntl.flock(script, fcntl.LOCK_UN)
        session.send_keys("y")
        wait_until(lambda: self.script_lines(inst), "the script line")
        self.assert_sent_whole(inst, "TEST.001")
        self.quit(session)

    def script_that_cannot_be_written(self, inst, prefix=()):
        session = self.start(inst, prefix)
        self.send_mail(session)
        self.answer(session, "Perhaps somebody else", "y", comes_back=True)
        self.answer(session, "Perhaps somebody else", "n")
        self.assertTrue(read(inst.sent("TEST.001")).startswith(
            HEAD + b"Typed in the editor.\r\n" + TRAILER_START))
        self.quit(session)

    def test_a_read_only_script(self):
        inst = self.install()
        earlier = b"mail ann@example.org <TEST.999\r\n"
        with open(inst.sent("distrib.x"), "wb") as f:
            f.write(earlier)
        prefix = inst.give_to_nobody()
        os.chmod(inst.sent("distrib.x"), 0o444)
        self.script_that_cannot_be_written(inst, prefix)
        self.assertEqual(read(inst.sent("distrib.x")), earlier)

    def test_a_script_that_is_a_directory(self):
        inst = self.install()
        os.mkdir(inst.sent("distrib.x"))
        self.script_that_cannot_be_written(inst)
        self.assertEqual(os.listdir(inst.sent("distrib.x")), [])

    # The send directory

    def test_a_missing_send_directory(self):
        inst = self.install()
        os.rmdir(inst.send)
        session = self.start(inst)
        self.send_mail(session)
        self.answer(session, "Can not write into the send", "Enter")
        self.assertFalse(os.path.exists(inst.send))
        self.quit(session)

    def test_a_read_only_send_directory(self):
        inst = self.install()
        prefix = inst.give_to_nobody()
        os.chmod(inst.send, 0o555)
        session = self.start(inst, prefix)
        self.send_mail(session)
        self.answer(session, "Can not write into the send", "Enter")
        self.assertEqual(os.listdir(inst.send), [])
        self.quit(session)

    def test_a_full_send_directory(self):
        inst = self.install()
        # Files may grow to 10 bytes: the head does not go in whole.
        session = self.start(inst, ["prlimit", "--fsize=10", "--"])
        self.send_mail(session)
        self.answer(session, "Was not able to write", "Enter")
        self.assertEqual(read(inst.sent("TEST.001")), HEAD[:10])
        self.assertEqual(sorted(os.listdir(inst.send)), ["TEST.001"])
        self.quit(session)

    # The mailbox

    def test_a_mailbox_that_changes_while_it_is_scrolled(self):
        inst = self.install()
        path = inst.mailbox("INBOX.ELM", "--seed", "5", "--messages", "6",
                            "--min-body-lines", "200", "--max-body-lines", "400")
        session = self.start(inst)
        self.open_mailbox(session, "INBOX.ELM")
        session.send_keys("PageDown", "PageDown")
        size = os.path.getsize(path)
        changes = [
            lambda: os.truncate(path, size // 3),
            lambda: open(path, "ab").write(b"x" * 100000 + b"\n" * 1000),
            lambda: os.truncate(path, 0),
            lambda: open(path, "wb").write(b"Content-Length: 5\n\nabc\n" * 3000),
        ]
        for change in changes:
            change()
            for key in ("PageDown", "C-PageDown", "C-Right", "M-h", "Down", "C-PageUp",
                        "M-v", "C-Left", "PageDown", "End", "Home"):
                session.send_keys(key)
            session.send_keys("M-o")
            session.wait_for(lambda s: "┌" in s or "╔" in s, what="the windows")
        replaced = path + ".new"
        with open(replaced, "wb") as f:
            f.write(b"Content-Length: 3\n\nab\n")
        os.rename(replaced, path)
        session.send_keys("C-Right", "PageDown", "M-h", "C-PageDown")
        self.quit(session)

    # The configuration, before the interface

    def start_console(self, inst, prefix=()):
        return subprocess.run([*prefix, inst.program], stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)

    def test_a_configuration_that_is_a_directory(self):
        inst = self.install()
        os.remove(inst.config)
        os.mkdir(inst.config)
        result = self.start_console(inst)
        self.assertEqual(result.returncode, 1)
        self.assertIn(inst.config.encode() + b" not found.", result.stdout)
        self.assertEqual(result.stderr, b"Creating sample configuration failed.")
        self.assertEqual(os.listdir(inst.config), [])

    def test_a_configuration_that_cannot_be_read(self):
        inst = self.install()
        before = read(inst.config)
        prefix = inst.give_to_nobody()
        os.chmod(inst.config, 0)
        result = self.start_console(inst, prefix)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b" not found.", result.stdout)
        self.assertEqual(result.stderr, b"Creating sample configuration failed.")
        self.assertEqual(read(inst.config), before)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
