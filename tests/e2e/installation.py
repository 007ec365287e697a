"""A throw-away installation of the program for end-to-end tests: the program with its
configuration beside it, a received-mail directory with mailboxes and a send directory, all in
a temporary directory of its own. It can be handed to the unprivileged user (uid and gid 65534)
so that the program runs as someone whom file permissions bind, as they would bind a user."""

import os
import shutil
import subprocess
import tempfile
import time

NOBODY = 65534

# An editor for the tests: notes its pid, appends one line to the file it is given (its last
# argument) and ends with 0.
SCRIPT_EDITOR = r"""#!/bin/sh
for last; do :; done
echo $$ > "$(dirname "$0")/editor.pid"
printf 'Typed in the editor.\r\n' >> "$last"
"""


MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]


def english_date(day):
    """A date as the trailer of an outgoing file gives it: March 5, 1996."""
    return "%s %d, %d" % (MONTHS[day.month - 1], day.day, day.year)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def wait_for_file(path, predicate, timeout=20.0):
    """Waits until the file exists and predicate(its bytes) holds; returns the bytes."""
    deadline = time.monotonic() + timeout
    data = None
    while True:
        if os.path.exists(path):
            data = read(path)
            if predicate(data):
                return data
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for %s; it holds %r" % (path, data))
        time.sleep(0.05)


def make_mailbox(program, path, *options):
    """Writes a mailbox with the make-mailbox tool built beside the program."""
    tool = os.path.join(os.path.dirname(program), "tools", "make-mailbox")
    subprocess.run([tool, *options, path], check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL)


class Installation:
    """Keyword settings (USER="Ann", SIGN=["Ann", "ann@example.org"]) replace the tests'
    configuration values key by key; a list gives one line for each of its values."""

    def __init__(self, program, editor_script=SCRIPT_EDITOR, editor=None, parent=None,
                 **settings):
        self.root = os.path.realpath(tempfile.mkdtemp(prefix="wq-install-", dir=parent))
        os.chmod(self.root, 0o755)
        self.received = os.path.join(self.root, "received") + "/"
        self.send = os.path.join(self.root, "sent") + "/"
        self.tools = os.path.join(self.root, "tools") + "/"
        for directory in (self.received, self.send, self.tools):
            os.mkdir(directory)
        self.source_program = program
        self.program = os.path.join(self.root, "wrenquill")
        shutil.copy(program, self.program)
        self.editor = editor or self.write_editor(editor_script)
        self.config = self.program + ".CFG"
        self.write_config(**settings)

    def write_editor(self, text, name="editor.sh"):
        path = os.path.join(self.tools, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)
        return path

    def write_config(self, **settings):
        values = {"MULTIUSER": "0", "USER": "Test User", "MAILS": "TEST", "SIGN": "Test User",
                  "RECPATH": self.received, "SENDPATH": self.send, "EDITOR": self.editor,
                  "EDITORPRE": "", "EDITORPOST": "", "ALIAS": "Bob=bob@example.org"}
        values.update(settings)
        lines = []
        for key, value in values.items():
            for item in value if isinstance(value, list) else [value]:
                lines.append("%s=%s" % (key, item))
        with open(self.config, "wb") as f:
            f.write("\r\n".join(lines).encode() + b"\r\n")

    def mailbox(self, name, *options):
        path = os.path.join(self.received, name)
        make_mailbox(self.source_program, path, *options)
        return path

    def write_mailbox(self, name, data):
        path = os.path.join(self.received, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def give_to_nobody(self):
        """Hands everything to the unprivileged user; returns the command prefix that runs a
        program as that user."""
        for directory, dirs, files in os.walk(self.root):
            os.chown(directory, NOBODY, NOBODY)
            for name in files:
                os.chown(os.path.join(directory, name), NOBODY, NOBODY)
        return ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups",
                "--"]

    def sent(self, name):
        return os.path.join(self.send, name)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)
