"""End-to-end tests of the framework's example program in a real tmux pane.

Usage: tv_demo_test.py <tv-demo binary> [unittest arguments]
"""

import os
import shutil
import signal
import sys
import tempfile
import unicodedata
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TerminalChecks, TmuxSession  # noqa: E402
from platform_test import cell_styles  # noqa: E402

DEMO = None


def menu_bar_has(text):
    return lambda screen: text in screen.split("\n")[0]


def styles_of(session, y, text):
    """The (foreground, background) of each cell of text where it first shows on row y."""
    row = cell_styles(session.run_tmux("capture-pane", "-p", "-e", "-t", "main"))[y]
    line = "".join(ch for ch, _ in row)
    x = line.find(text)
    if x < 0:
        raise AssertionError("%r is not on row %d: %r" % (text, y, line))
    return [style[:2] for _, style in row[x:x + len(text)]]


def columns(text):
    """The terminal columns that text takes: wide characters count two."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def columns_before(row, text):
    return columns(row[:row.index(text)])


def divider_column(row, name):
    """The column of the first divider after name in row."""
    return columns(row[:row.index("│", row.index(name) + len(name))])


class DemoTest(unittest.TestCase, TerminalChecks):
    def started(self, *wrapper_argv):
        session = TmuxSession(list(wrapper_argv) + [DEMO])
        self.addCleanup(session.kill)
        session.start()
        session.wait_for(menu_bar_has("Debug"), what="the menu bar with its Debug menu")
        return session

    def choose_debug_item(self, session, item_text, hot_letter):
        session.send_keys("M-d")
        session.wait_for(item_text, what="the Debug menu to drop down")
        session.send_keys(hot_letter)

    def test_alt_x_quits_and_gives_the_terminal_back(self):
        session = self.started()
        self.assert_program_owns_terminal(session)
        session.send_keys("M-x")
        self.assertEqual(session.exit_status(), 0)
        self.assert_terminal_usable(session)

    def test_uncaught_exception_gives_the_terminal_back(self):
        session = self.started()
        self.choose_debug_item(session, "Throw exception", "t")
        self.assertEqual(session.exit_status(), 128 + 6)
        self.assert_terminal_usable(session)

    def test_sigterm_gives_the_terminal_back(self):
        session = self.started()
        os.kill(session.program_pid(), 15)
        self.assertEqual(session.exit_status(), 128 + 15)
        self.assert_terminal_usable(session)

    def test_segmentation_fault_gives_the_terminal_back(self):
        session = self.started()
        self.choose_debug_item(session, "Crash", "c")
        self.assertEqual(session.exit_status(), 128 + 11)
        self.assert_terminal_usable(session)

    def test_window_texts_show_in_their_windows_colours(self):
        session = self.started()
        session.wait_for("Window 3")
        # Yellow on blue in the blue windows, yellow on cyan in the cyan third one (the
        # terminal numbers blue 4, cyan 6 and bright yellow 11).
        self.assertEqual(set(styles_of(session, 3, "Window 1")), {(11, 4)})
        self.assertEqual(set(styles_of(session, 7, "Window 3")), {(11, 6)})

    def test_about_box_says_how_to_quit(self):
        session = self.started()
        session.send_keys("S-F1")
        screen = session.wait_for("The framework's demo", what="the About box")
        self.assertIn("Alt-X quits.", screen)

    def test_file_menu_opens_the_file_dialog(self):
        place = tempfile.mkdtemp(prefix="wq-demo-")
        self.addCleanup(shutil.rmtree, place, ignore_errors=True)
        for name in ("INBOX.ELM", "notes.txt"):
            open(os.path.join(place, name), "w").close()
        os.mkdir(os.path.join(place, "old"))
        session = self.started("env", "-C", place)
        session.send_keys("M-f")
        session.wait_for("Open file", what="the File menu")
        session.send_keys("o")
        screen = session.wait_for("Open a file", what="the file dialog")
        self.assertIn("INBOX.ELM", screen)
        self.assertIn("old/", screen)
        self.assertNotIn("notes.txt", screen)
        session.send_text("inbox.elm")
        session.send_keys("Enter")
        screen = session.wait_for("You chose", what="the name chosen")
        self.assertNotIn("Open a file", screen)
        self.assertIn("/inbox.elm", screen)

    # What the screen shows once the program has drawn it at each size: rows that only a
    # repaint at that size gives.
    DRAWN_AT = {
        (10, 5): (0, "  File"),
        (40, 12): (11, " Alt-X Exit  F4 New  F6 Next"),
        (132, 43): (42, " Alt-X Exit  F4 New  F6 Next  Alt-F3 Close"),
    }

    def assert_resizes_give_the_screen_back(self, session):
        def cells():
            return session.run_tmux("capture-pane", "-p", "-e", "-t", "main")
        start = cells()
        # The last one: nothing breaks on the smallest screens.
        for trip in ([(10, 5), (80, 25)], [(40, 12), (132, 43), (80, 25)],
                     [(1, 1), (2, 2), (10, 5), (80, 25)]):
            for cols, rows in trip:
                session.resize(cols, rows)
                if (cols, rows) in self.DRAWN_AT:
                    session.wait_for_row(*self.DRAWN_AT[(cols, rows)])
            session.wait_for(lambda _: cells() == start, timeout=20,
                             what="the first screen after %s" % trip)

    def test_resizes_that_end_at_the_first_size_give_the_first_screen_back(self):
        session = self.started()
        session.wait_for("Window 3")
        self.assert_resizes_give_the_screen_back(session)
        session.send_keys("F3")
        session.wait_for("Open a file", what="the file dialog")
        self.assert_resizes_give_the_screen_back(session)
        # All that leaves nothing running.
        self.assert_idle_cpu_below(session.program_pid(), 10.0)

    def test_a_terminal_it_cannot_use_gives_one_line_and_status_2(self):
        cases = [
            (["env", "TERM=dumb", DEMO],
             "tv-demo: the terminal type 'dumb' cannot show the interface"),
            (["env", "TERM=no-such-terminal", DEMO],
             "tv-demo: the terminal type 'no-such-terminal' is unknown"),
            (["env", "-u", "TERM", DEMO], "tv-demo: the terminal type is not set (TERM is empty)"),
            (["sh", "-c", 'exec "$0" < "$1"', DEMO, os.devnull],
             "tv-demo: standard input and output must be a terminal"),
            (["sh", "-c", 'exec "$0" > "$1"', DEMO, os.devnull],
             "tv-demo: standard input and output must be a terminal"),
        ]
        for argv, line in cases:
            with self.subTest(argv=argv):
                session = TmuxSession(argv)
                self.addCleanup(session.kill)
                session.start()
                self.assertEqual(session.exit_status(), 2)
                # The line alone, then the wrapper's report: nothing else reached the screen.
                self.assertEqual(session.lines()[0], line)
                self.assertTrue(session.lines()[2].startswith("[exit 2]"))
                self.assert_terminal_usable(session)
                session.kill()

    def test_a_stop_gives_the_terminal_to_the_shell_and_fg_takes_it_back(self):
        # An interactive shell runs the demo as a job, so that the stop is not discarded as in
        # the wrapper's orphaned process group.
        session = TmuxSession(["bash", "--norc", "--noprofile", "-i"], env={"PS1": "$ "})
        self.addCleanup(session.kill)
        session.start()
        session.wait_for_row(0, "$")
        session.send_text(DEMO)
        session.send_keys("Enter")
        session.wait_for(menu_bar_has("Debug"), what="the demo")
        start = session.run_tmux("capture-pane", "-p", "-e", "-t", "main")
        shell = session.program_pid()
        with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
            demo = int(f.read().split()[0])
        os.kill(demo, signal.SIGTSTP)
        session.wait_for("Stopped", what="the shell to report the stop")
        flags = session.pane_format(
            "#{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag} #{alternate_on}").split()
        self.assertEqual(flags, ["0", "0", "0", "0"], "mouse reporting off, normal screen")
        session.send_text("fg")
        session.send_keys("Enter")
        session.wait_for(lambda _: session.run_tmux("capture-pane", "-p", "-e", "-t", "main")
                         == start, what="the demo's screen again")
        self.assert_program_owns_terminal(session)
        session.send_keys("M-x")
        session.wait_for(lambda screen: screen.rstrip().endswith("$"), what="the prompt again")

    def test_file_dialog_lists_and_takes_utf8_names(self):
        place = tempfile.mkdtemp(prefix="wq-demo-")
        self.addCleanup(shutil.rmtree, place, ignore_errors=True)
        names = ("ünïcødé.ELM", "日本語.ELM")
        for name in names:
            open(os.path.join(place, name), "w").close()
        session = self.started("env", "-C", place)
        for name in names:
            session.send_keys("M-f")
            session.wait_for("Open file", what="the File menu")
            session.send_keys("o")
            screen = session.wait_for("Open a file", what="the file dialog")
            # Both names show as themselves in the list, the wide characters in two columns
            # each, so that the divider after them stays in its column.
            rows = screen.split("\n")
            latin = next(r for r in rows if "ünïcødé.ELM   │" in r)
            cjk = next(r for r in rows if "日本語.ELM    │" in r)
            self.assertEqual(columns_before(latin, "ünïcødé.ELM"),
                             columns_before(cjk, "日本語.ELM"), screen)
            self.assertEqual(divider_column(latin, "ünïcødé.ELM"),
                             divider_column(cjk, "日本語.ELM"), screen)
            session.send_text(name)
            session.send_keys("Enter")
            screen = session.wait_for("You chose", what="the name chosen")
            self.assertIn("/" + name, screen)
            session.send_keys("Enter")
            session.wait_for(lambda s: "You chose" not in s, what="the message box to close")

    def test_idle_demo_uses_no_cpu(self):
        session = self.started()
        self.assert_idle_cpu_below(session.program_pid(), 10.0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: tv_demo_test.py <tv-demo binary> [unittest arguments]")
    DEMO = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
