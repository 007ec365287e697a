"""End-to-end tests of the framework's example program in a real tmux pane.

Usage: tv_demo_test.py <tv-demo binary> [unittest arguments]
"""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TerminalChecks, TmuxSession  # noqa: E402

DEMO = None


def menu_bar_has(text):
    return lambda screen: text in screen.split("\n")[0]


class DemoTest(unittest.TestCase, TerminalChecks):
    def started(self):
        session = TmuxSession([DEMO])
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

    def test_idle_demo_uses_no_cpu(self):
        session = self.started()
        self.assert_idle_cpu_below(session.program_pid(), 10.0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: tv_demo_test.py <tv-demo binary> [unittest arguments]")
    DEMO = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
