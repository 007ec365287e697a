"""The soak run: random keys, mouse events and resizes from a fixed seed against a demo
installation in a temporary directory, with three mailboxes open, the program run as the
unprivileged user and started again whenever it quits. It must stay alive (every run ends with
status 0, no sanitizer report), keep the terminal intact, and leave every file it wrote well
formed: every outgoing file complete, every distrib.x line whole and naming an existing file,
every saved file CR LF text.

Usage: soak.py <wrenquill binary, built with the sanitizers> [--events N] [--seed S]
"""

import argparse
import os
import random
import re
import shutil
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from installation import Installation  # noqa: E402
from tmux_session import TerminalChecks, TmuxSession  # noqa: E402

STRANGE = os.path.join(HERE, "..", "..", "fuzz", "corpus", "mailboxes", "strange.ELM")
MAILBOXES = ["INBOX.ELM", "BIG.ELM", "STRANGE.ELM"]

# Runs the program again each time it ends, until the stop file exists; notes each status.
RUNNER = r"""#!/bin/sh
dir=$1; shift
while [ ! -e "$dir/stop" ]; do
    sh -c 'echo $$ > "$0"; exec "$@"' "$dir/program.pid" "$@"
    echo $? >> "$dir/exits"
done
"""

# Keys in tmux's names; Ctrl-Z is left out: a stopped program is no soak.
KEYS = ("Up Down Left Right PageUp PageDown Home End C-PageUp C-PageDown C-Left C-Right "
        "C-Home C-End Tab BTab Enter Escape BSpace DC IC F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 "
        "S-F1 C-F2 M-F3 M-F6 C-F5 S-Up S-Down S-Left S-Right M-o M-h M-v M-r M-s M-a M-f "
        "M-m M-w M-1 M-2 M-3 Space y n").split()
TEXTS = ["Bob", "bob@example.org", "Hi there", "x", "é", "日本", "INBOX", "a.b", "~"]


class Soak:
    def __init__(self, program, events, seed):
        self.random = random.Random(seed)
        self.events = events
        self.base = os.path.realpath(tempfile.mkdtemp(prefix="wq-soak-"))
        os.chmod(self.base, 0o755)
        # Directories that the user cannot write lie between the installation and the
        # temporary directory, so that a Save that wanders up finds nowhere to write.
        home = os.path.join(self.base, "a", "b", "c")
        os.makedirs(home, mode=0o755)
        self.inst = Installation(program, parent=home)
        self.inst.mailbox("INBOX.ELM", "--seed", "1", "--messages", "2000",
                          "--max-body-lines", "300", "--attachments-per-10000", "20",
                          "--attachment-lines", "500", "5000")
        self.inst.mailbox("BIG.ELM", "--seed", "4", "--messages", "1",
                          "--attachments-per-10000", "10000", "--attachment-lines", "100000",
                          "100000")
        shutil.copy(STRANGE, os.path.join(self.inst.received, "STRANGE.ELM"))
        self.prefix = self.inst.give_to_nobody()
        # The runner and its notes stay the privileged user's.
        self.notes = os.path.join(self.base, "runner")
        os.mkdir(self.notes)
        self.runner = os.path.join(self.notes, "runner.sh")
        with open(self.runner, "w") as f:
            f.write(RUNNER)
        self.exits = os.path.join(self.notes, "exits")
        self.stop = os.path.join(self.notes, "stop")
        self.logs = os.path.join(self.inst.tools, "sanitizer")
        env = {"ASAN_OPTIONS": "abort_on_error=1:detect_leaks=1:log_path=" + self.logs,
               "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1:log_path=" + self.logs}
        self.session = TmuxSession(["sh", self.runner, self.notes, *self.prefix,
                                    self.inst.program], env=env, time_limit=7200)
        self.runs = 0

    def remove(self):
        self.session.kill()
        shutil.rmtree(self.base, ignore_errors=True)

    # The program's runs

    def exit_statuses(self):
        try:
            with open(self.exits) as f:
                return [int(line) for line in f.read().split()]
        except OSError:
            return []

    def reports(self):
        return [os.path.join(self.inst.tools, name) for name in os.listdir(self.inst.tools)
                if name.startswith("sanitizer")]

    def check_alive(self):
        statuses = self.exit_statuses()
        bad = [s for s in statuses if s != 0]
        if bad or self.reports():
            texts = []
            for name in self.reports():
                with open(name, errors="replace") as f:
                    texts.append(f.read())
            raise AssertionError("the program ended with %s\n%s" % (statuses, "\n".join(texts)))
        return len(statuses)

    def wait_for_menu_bar(self):
        self.session.wait_for(lambda s: s.split("\n")[0].lstrip().startswith("File"),
                              timeout=60, what="the menu bar")

    def press_escape(self):
        """Esc alone, closing what is open: the next key comes only once the screen shows the
        change (or a while later when nothing was open), so that the two are not joined into
        an Alt key."""
        before = self.session.screen()
        self.session.send_keys("Escape")
        try:
            self.session.wait_for(lambda s: s != before, timeout=2)
        except AssertionError:
            pass

    def quit_for_good(self):
        """Alt-X until the program ends, closing boxes and menus that keep it from quitting."""
        open(self.stop, "w").close()
        for attempt in range(30):
            self.session.send_keys("M-x")
            try:
                self.session.wait_for("[exit ", timeout=3)
                return
            except AssertionError:
                self.press_escape()
        raise AssertionError("the program would not quit:\n" + self.session.screen())

    def open_mailbox(self, name):
        """F3 and the name; a box or menu that random keys left open (keys that were on their
        way when the last run quit) is closed with Esc first. False when the windows did not
        come up."""
        for attempt in range(3):
            self.session.send_keys("F3")
            try:
                self.session.wait_for("Choose the mail file", timeout=10)
                break
            except AssertionError:
                self.press_escape()
        else:
            return False
        self.session.send_text(name)
        self.session.send_keys("Enter")
        try:
            self.session.wait_for(lambda s: name in s and "Message: 1/" in s, timeout=60,
                                  what="the windows of " + name)
        except AssertionError:
            return False
        return True

    def open_mailboxes(self):
        """The three mailboxes in the run that has just started; again in the next run when
        this one quits meanwhile."""
        for attempt in range(5):
            runs = self.check_alive()
            self.wait_for_menu_bar()
            if all(self.open_mailbox(name) for name in MAILBOXES):
                self.runs = runs
                return
            if self.check_alive() == runs:
                self.press_escape()
        raise AssertionError("the mailboxes would not open; the screen was:\n" +
                             self.session.screen())

    # The events

    def mouse(self, cols, rows):
        x, y = self.random.randint(1, cols), self.random.randint(1, rows)
        kind = self.random.random()
        if kind < 0.3:
            button = self.random.choice([0, 0, 0, 2])
            return [b"\x1b[<%d;%d;%dM" % (button, x, y), b"\x1b[<%d;%d;%dm" % (button, x, y)]
        if kind < 0.5:
            click = [b"\x1b[<0;%d;%dM" % (x, y), b"\x1b[<0;%d;%dm" % (x, y)]
            return click + click
        if kind < 0.8:
            x2, y2 = self.random.randint(1, cols), self.random.randint(1, rows)
            return [b"\x1b[<0;%d;%dM" % (x, y), b"\x1b[<32;%d;%dM" % ((x + x2) // 2, y),
                    b"\x1b[<32;%d;%dM" % (x2, y2), b"\x1b[<0;%d;%dm" % (x2, y2)]
        return [b"\x1b[<%d;%d;%dM" % (self.random.choice([64, 65]), x, y)]

    def one_event(self, size):
        kind = self.random.random()
        if kind < 0.55:
            key = self.random.choice(KEYS)
            self.session.send_keys(key)
        elif kind < 0.65:
            self.session.send_text(self.random.choice(TEXTS))
        elif kind < 0.93:
            for report in self.mouse(*size):
                self.session.send_bytes(report)
        elif kind < 0.99:
            size = (self.random.randint(30, 160), self.random.randint(10, 50))
            self.session.resize(*size)
        else:
            # Quitting now and then: the program is started again.
            self.session.send_keys("M-x")
            before = len(self.exit_statuses())
            deadline = time.monotonic() + 5
            while len(self.exit_statuses()) == before and time.monotonic() < deadline:
                time.sleep(0.05)
        return size

    def checkpoint(self):
        """Puts the size back and sees the program whole; after a quit opens the mailboxes
        again."""
        self.session.resize(80, 25)
        runs = self.check_alive()
        if runs != self.runs:
            self.open_mailboxes()
        self.wait_for_menu_bar()

    def run(self):
        self.session.start()
        self.open_mailboxes()
        size = (80, 25)
        for n in range(1, self.events + 1):
            size = self.one_event(size)
            if n % 100 == 0:
                self.checkpoint()
                size = (80, 25)
                print("soak: %d events, %d runs" % (n, len(self.exit_statuses()) + 1),
                      flush=True)
        self.checkpoint()
        self.quit_for_good()
        self.check_alive()


class FilesCheck(unittest.TestCase):
    """What the program wrote, read back after the run."""

    def __init__(self, soak):
        super().__init__()
        self.soak = soak

    def runTest(self):
        send = self.soak.inst.send
        names = set(os.listdir(send))
        script = os.path.join(send, "distrib.x")
        if os.path.exists(script):
            with open(script, "rb") as f:
                script_data = f.read()
            self.assertTrue(script_data == b"" or script_data.endswith(b"\r\n"),
                            "a piece of a line at the end")
            for line in script_data.split(b"\r\n")[:-1]:
                match = re.fullmatch(rb"mail ([A-Za-z0-9._+=@%!:/-]+) <([A-Z0-9.]+)", line)
                self.assertIsNotNone(match, "a broken script line %r" % line)
                self.assertIn(match.group(2).decode(), names, "a line names a missing file")
        for name in names - {"distrib.x"}:
            with open(os.path.join(send, name), "rb") as f:
                data = f.read()
            self.assertTrue(data.startswith(b"Subject: "), "%s: %r" % (name, data[:40]))
            self.assertRegex(data, rb"\r\n\r\nMessage written offline on [A-Z][a-z]+ \d{1,2}, "
                             rb"\d{4}$", name + " is not complete")
            self.assert_crlf(name, data)
        saved = 0
        for directory, _, files in os.walk(self.soak.base):
            for name in files:
                if name.upper().endswith(".TXT"):
                    saved += 1
                    with open(os.path.join(directory, name), "rb") as f:
                        data = f.read()
                    self.assertTrue(data.endswith(b"\r\n"), name)
                    self.assert_crlf(name, data)
        lines = script_data.count(b"\r\n") if os.path.exists(script) else 0
        print("soak: %d outgoing files, %d script lines, %d saved files" %
              (len(names - {"distrib.x"}), lines, saved))

    def assert_crlf(self, name, data):
        self.assertNotRegex(data, rb"(?<!\r)\n", name + " has a line feed without CR")


class SoakTest(unittest.TestCase, TerminalChecks):
    def __init__(self, soak):
        super().__init__()
        self.soak = soak

    def runTest(self):
        self.soak.run()
        self.assert_terminal_usable(self.soak.session)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--events", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    soak = Soak(os.path.abspath(args.program), args.events, args.seed)
    try:
        suite = unittest.TestSuite([SoakTest(soak), FilesCheck(soak)])
        result = unittest.TextTestRunner(verbosity=2).run(suite)
        print("soak: %d events from seed %d, %d runs of the program" %
              (args.events, args.seed, len(soak.exit_statuses())))
    finally:
        soak.remove()
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
