#!/usr/bin/env python3
"""The CPU that one key costs the program in a real terminal: the program runs in tmux (at
100x30 unless told otherwise) on a throw-away installation, gets 300 single keys 4 ms apart,
and the CPU time it spent on them is read from /proc/PID/schedstat.

    bench/key_cost.py build/wrenquill [--mutt] [--cols N] [--rows N] [--keys N]

Cases: Down in the overview of 1,000,000 small messages with the message window below it,
Down in the same overview zoomed, and PgDn in a message of 100,000 lines. With --mutt, Down in
mutt's index of an mbox of the same 1,000,000 messages, for comparison on the same machine.
The mailboxes are generated in a temporary directory (about 1.2 GB) and removed at the end.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from installation import Installation, make_mailbox  # noqa: E402
from tmux_session import TmuxSession, run_ms  # noqa: E402

MESSAGES = 1000000
SMALL = ("--seed", "3", "--messages", str(MESSAGES), "--min-body-lines", "1",
         "--max-body-lines", "5")
LONG = ("--seed", "11", "--messages", "1", "--min-body-lines", "100000", "--max-body-lines",
        "100000", "--long-lines-per-10000", "0")
OPEN_TIMEOUT = 120


def settled_run_ms(pid):
    """The CPU time once the program has stopped working: unchanged for 300 ms but for the
    little of its once-a-second wake."""
    last = run_ms(pid)
    while True:
        time.sleep(0.3)
        now = run_ms(pid)
        if now - last < 0.2:
            return now
        last = now


def cost_of_keys(session, key, count, check=None):
    """Microseconds of CPU per key for count presses, 4 ms apart; check(screen), when given,
    must then hold."""
    pid = session.program_pid()
    before = settled_run_ms(pid)
    for _ in range(count):
        session.send_keys(key)
        time.sleep(0.004)
    after = settled_run_ms(pid)
    if check is not None:
        session.wait_for(check, what="the screen after the keys")
    return (after - before) * 1000.0 / count


def open_mailbox(session, name, shown):
    session.wait_for("Wrenquill", what="the status line")
    session.send_keys("F3")
    session.wait_for("Choose the mail file", what="the file dialog")
    session.send_text(name)
    session.send_keys("Enter")
    session.wait_for(shown, timeout=OPEN_TIMEOUT, what="the mailbox")


def wrenquill_cases(program, args, work):
    install = Installation(program, parent=work)
    make_mailbox(program, os.path.join(install.received, "SMALL.ELM"), *SMALL)
    make_mailbox(program, os.path.join(install.received, "LONG.ELM"), *LONG)
    figures = []
    count = args.keys

    def make_session():
        return TmuxSession([install.program], cols=args.cols, rows=args.rows)

    with make_session() as session:
        open_mailbox(session, "SMALL.ELM", "Message: 1/%d" % MESSAGES)
        session.send_keys("M-o")  # the overview in front, the message window below
        figures.append(("Down in the overview, the message window below",
                        cost_of_keys(session, "Down", count,
                                     "Message: %d/%d" % (count + 1, MESSAGES))))
        session.send_keys("F5")  # zoomed: the message window is hidden behind it
        figures.append(("Down in the zoomed overview", cost_of_keys(session, "Down", count)))
        session.send_keys("F5")
        session.wait_for("Message: %d/%d" % (2 * count + 1, MESSAGES),
                         what="the message window after the zoomed keys")
    with make_session() as session:
        open_mailbox(session, "LONG.ELM", "Message: 1/1")
        figures.append(("PgDn in a message of 100,000 lines",
                        cost_of_keys(session, "NPage", count)))
    install.remove()
    return figures


def write_mbox(path, count):
    """An mbox of count small messages (1 to 5 body lines), for mutt."""
    words = ["report", "plan", "meeting", "budget", "patch", "release", "review", "kernel",
             "backup", "lunch", "notes", "server", "draft", "monday", "friday", "works"]
    names = ["Ann Lee", "Bob Okafor", "Eve Moreau", "Jon Tanaka", "Mo Haddad", "Ines Novak"]
    state = 3
    with open(path, "w") as out:
        for i in range(count):
            state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
            r = state >> 20
            name = names[r % len(names)]
            address = name.lower().replace(" ", ".") + "@example.org"
            subject = " ".join(words[(r >> k) % len(words)] for k in (3, 7, 11, 15))
            out.write("From %s Sat Jan  2 10:%02d:%02d 2027\n" % (address, r % 60, i % 60))
            out.write("From: %s <%s>\nSubject: %s\n" % (name, address, subject.capitalize()))
            out.write("Date: Sat, 2 Jan 2027 10:%02d:%02d +0000\n\n" % (r % 60, i % 60))
            for k in range(1 + (r >> 30) % 5):
                out.write("%s %s and %s.\n" % (words[(r >> k) % 16].capitalize(),
                                               words[(r >> (k + 4)) % 16], words[k % 16]))
            out.write("\n")


def mutt_case(args, work):
    mbox = os.path.join(work, "small.mbox")
    write_mbox(mbox, MESSAGES)
    # A script, since the session would take every argument with a slash for a path.
    script = os.path.join(work, "mutt.sh")
    with open(script, "w") as f:
        f.write("#!/bin/sh\nexec %s -n -F /dev/null -R -e 'set folder=%s mbox_type=mbox' -f %s\n"
                % (shutil.which("mutt"), work, mbox))
    os.chmod(script, 0o755)
    with TmuxSession([script], cols=args.cols, rows=args.rows) as session:
        session.wait_for(lambda s: "Msgs:%d" % MESSAGES in s.replace(" ", "")
                         or "%d/%d" % (1, MESSAGES) in s,
                         timeout=OPEN_TIMEOUT, what="mutt's index")
        return cost_of_keys(session, "Down", args.keys)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--mutt", action="store_true")
    parser.add_argument("--cols", type=int, default=100)
    parser.add_argument("--rows", type=int, default=30)
    parser.add_argument("--keys", type=int, default=300)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    work = tempfile.mkdtemp(prefix="key-cost-")
    try:
        for name, micros in wrenquill_cases(program, args, work):
            print("%s: %.0f us of CPU per key" % (name, micros))
        if args.mutt:
            print("mutt's index, Down: %.0f us of CPU per key" % mutt_case(args, work))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
