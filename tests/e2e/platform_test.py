"""End-to-end tests of the curses platform, on the probe program in a real tmux pane.

Usage: platform_test.py <probe binary> [unittest arguments]
"""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TerminalChecks, TmuxSession  # noqa: E402

PROBE = None
FIRST_LOG_ROW = 7
TITLE = "PROBE READY 80x25 COLOURS 16"

# The 256 bytes as the probe shows them, 64 a row: every control byte as its PC glyph.
GLYPH_ROWS = [
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ !\"#$%&'()*+,-./0123456789:;<=>?",
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0",
]

# The same bytes on a screen without UTF-8: line drawing where the VT100 set has it (written
# here as the glyph it draws), '#' for shades and blocks, '?' for the rest.
ASCII_ROWS = [
    " ???◆??·????????→←??????↑↓→←??↑↓ !\"#$%&'()*+,-./0123456789:;<=>?",
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~?",
    "????????????????????????????£???????????????????▒▒▒│┤┤┤┐┐┤│┐┘┘┘┐",
    "└┴┬├─┼├├└┌┴┬├─┼┴┴┬┬└└┌┌┼┼┘┌█####???π?????????????±≥≤????°··???· ",
]

# What the VT100 alternate character set draws for each letter.
VT100_LINE_DRAWING = {
    "q": "─", "x": "│", "l": "┌", "k": "┐", "m": "└", "j": "┘", "t": "├", "u": "┤",
    "v": "┴", "w": "┬", "n": "┼", "a": "▒", "0": "█", "`": "◆", "~": "·", "f": "°",
    "g": "±", "y": "≤", "z": "≥", "{": "π", "}": "£", "+": "→", ",": "←", "-": "↑",
    ".": "↓",
}


def cells_with_charset(line):
    """The characters of a capture-pane -e line, those drawn in the alternate character set
    replaced by what they draw."""
    out = []
    alternate = False
    i = 0
    while i < len(line):
        ch = line[i]
        if ch == "\x1b" and i + 1 < len(line) and line[i + 1] == "[":
            i += 2
            while i < len(line) and not ("@" <= line[i] <= "~"):
                i += 1
        elif ch == "\x1b" and i + 2 < len(line) and line[i + 1] == "(":
            alternate = line[i + 2] == "0"
            i += 2
        elif ch == "\x0e":
            alternate = True
        elif ch == "\x0f":
            alternate = False
        else:
            out.append(VT100_LINE_DRAWING.get(ch, "!") if alternate else ch)
        i += 1
    return "".join(out)


# tmux key name -> what the probe shows: PC key code, character, modifier state.
KEYS = [
    ("F1", "KEY 3B00 CHAR 00 STATE 0000"),
    ("F2", "KEY 3C00 CHAR 00 STATE 0000"),
    ("F3", "KEY 3D00 CHAR 00 STATE 0000"),
    ("F4", "KEY 3E00 CHAR 00 STATE 0000"),
    ("F5", "KEY 3F00 CHAR 00 STATE 0000"),
    ("F6", "KEY 4000 CHAR 00 STATE 0000"),
    ("F10", "KEY 4400 CHAR 00 STATE 0000"),
    ("S-F1", "KEY 5400 CHAR 00 STATE 0003"),
    ("S-F6", "KEY 5900 CHAR 00 STATE 0003"),
    ("C-F2", "KEY 5F00 CHAR 00 STATE 0004"),
    ("C-F5", "KEY 6200 CHAR 00 STATE 0004"),
    ("M-F3", "KEY 6A00 CHAR 00 STATE 0008"),
    ("M-F6", "KEY 6D00 CHAR 00 STATE 0008"),
    ("M-f", "KEY 2100 CHAR 00 STATE 0008"),
    ("M-o", "KEY 1800 CHAR 00 STATE 0008"),
    ("M-r", "KEY 1300 CHAR 00 STATE 0008"),
    ("M-1", "KEY 7800 CHAR 00 STATE 0008"),
    ("M-9", "KEY 8000 CHAR 00 STATE 0008"),
    ("C-Left", "KEY 7300 CHAR 00 STATE 0004"),
    ("C-Right", "KEY 7400 CHAR 00 STATE 0004"),
    ("C-PPage", "KEY 8400 CHAR 00 STATE 0004"),
    ("C-NPage", "KEY 7600 CHAR 00 STATE 0004"),
    ("Home", "KEY 4700 CHAR 00 STATE 0000"),
    ("End", "KEY 4F00 CHAR 00 STATE 0000"),
    ("PPage", "KEY 4900 CHAR 00 STATE 0000"),
    ("NPage", "KEY 5100 CHAR 00 STATE 0000"),
    ("Up", "KEY 4800 CHAR 00 STATE 0000"),
    ("Down", "KEY 5000 CHAR 00 STATE 0000"),
    ("Left", "KEY 4B00 CHAR 00 STATE 0000"),
    ("Right", "KEY 4D00 CHAR 00 STATE 0000"),
    ("S-Up", "KEY 4800 CHAR 00 STATE 0003"),
    ("S-Down", "KEY 5000 CHAR 00 STATE 0003"),
    ("S-Left", "KEY 4B00 CHAR 00 STATE 0003"),
    ("S-Right", "KEY 4D00 CHAR 00 STATE 0003"),
    ("BTab", "KEY 0F00 CHAR 00 STATE 0003"),
    ("Enter", "KEY 1C0D CHAR 0D STATE 0000"),
    ("Tab", "KEY 0F09 CHAR 09 STATE 0000"),
    ("BSpace", "KEY 0E08 CHAR 08 STATE 0000"),
    ("DC", "KEY 5300 CHAR 00 STATE 0000"),
    ("IC", "KEY 5200 CHAR 00 STATE 0000"),
    ("Escape", "KEY 011B CHAR 1B STATE 0000"),
    ("a", "KEY 0061 CHAR 61 STATE 0000"),
    ("C-y", "KEY 1519 CHAR 19 STATE 0004"),
]


class ProbeTest(unittest.TestCase, TerminalChecks):
    def start(self, *wrapper_argv, probe_args=()):
        session = TmuxSession(list(wrapper_argv) + [PROBE] + list(probe_args))
        self.addCleanup(session.kill)
        session.start()
        return session

    def started(self, *wrapper_argv, title=TITLE, probe_args=()):
        session = self.start(*wrapper_argv, probe_args=probe_args)
        session.wait_for_row(0, title)
        return session

    def test_every_byte_shows_as_its_glyph(self):
        session = self.started()
        lines = session.lines()
        for i, expected in enumerate(GLYPH_ROWS):
            self.assertEqual(lines[2 + i][:64], expected, "glyph row %d" % i)

    def test_non_utf8_locale_still_shows_the_glyphs(self):
        # The environment says C, but the system's C.UTF-8 can still serve the screen.
        session = self.started("env", "LANG=C", "LC_ALL=C")
        lines = session.lines()
        for i, expected in enumerate(GLYPH_ROWS):
            self.assertEqual(lines[2 + i][:64], expected, "glyph row %d" % i)
        session.send_text("é")
        session.wait_for_row(FIRST_LOG_ROW, "KEY 0082 CHAR 82 STATE 0000")

    def test_ascii_stand_ins_without_utf8(self):
        session = self.started("env", "LANG=C", "LC_ALL=C",
                               title="PROBE READY 80x25 COLOURS 16 ASCII", probe_args=["--ascii"])
        raw = session.run_tmux("capture-pane", "-p", "-e", "-t", "main")
        self.assertTrue(raw.isascii(), "only ASCII reaches the terminal")
        lines = raw.split("\n")
        for i, expected in enumerate(ASCII_ROWS):
            self.assertEqual(cells_with_charset(lines[2 + i])[:64], expected, "row %d" % i)

    def test_keys_arrive_as_pc_key_codes(self):
        session = self.started()
        for key, expected in KEYS:
            session.send_keys(key)
            session.wait_for_row(FIRST_LOG_ROW, expected)

    def test_typed_utf8_becomes_code_page_437(self):
        session = self.started()
        session.send_text("é")
        session.wait_for_row(FIRST_LOG_ROW, "KEY 0082 CHAR 82 STATE 0000")
        session.send_text("░")
        session.wait_for_row(FIRST_LOG_ROW, "KEY 00B0 CHAR B0 STATE 0000")

    def test_mouse_press_release_double_click_and_wheel(self):
        session = self.started()
        self.assert_program_owns_terminal(session)
        session.send_bytes(b"\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<0;10;5M")
        session.wait_for_row(FIRST_LOG_ROW, "MOUSE 0001 AT 9,4 BUTTONS 1 FLAGS 2 WHEEL 0")
        self.assertEqual(session.row(FIRST_LOG_ROW + 1).rstrip(),
                         "MOUSE 0002 AT 9,4 BUTTONS 1 FLAGS 0 WHEEL 0")
        self.assertEqual(session.row(FIRST_LOG_ROW + 2).rstrip(),
                         "MOUSE 0001 AT 9,4 BUTTONS 1 FLAGS 0 WHEEL 0")
        session.send_bytes(b"\x1b[<32;12;6M")
        session.wait_for_row(FIRST_LOG_ROW, "MOUSE 0004 AT 11,5 BUTTONS 1 FLAGS 1 WHEEL 0")
        session.send_bytes(b"\x1b[<65;3;3M")
        session.wait_for_row(FIRST_LOG_ROW, "MOUSE 0020 AT 2,2 BUTTONS 1 FLAGS 0 WHEEL 2")

    def test_resize_arrives_as_screen_changed(self):
        session = self.started()
        session.resize(100, 30)
        session.wait_for_row(0, "PROBE READY 100x30 COLOURS 16")
        self.assertEqual(session.row(FIRST_LOG_ROW).rstrip(), "COMMAND 57")
        session.resize(60, 20)
        session.wait_for_row(0, "PROBE READY 60x20 COLOURS 16")

    def test_running_a_program_suspends_and_repaints(self):
        session = self.started()
        session.send_keys("r")
        session.wait_for_row(FIRST_LOG_ROW, "RUN STATUS 3")
        self.assertEqual(session.row(0).rstrip(), TITLE)
        self.assertEqual(session.lines()[2][:64], GLYPH_ROWS[0])
        self.assert_program_owns_terminal(session)

    def test_eight_colour_terminal(self):
        session = self.started("env", "TERM=xterm", title="PROBE READY 80x25 COLOURS 8")
        session.send_keys("q")
        self.assertEqual(session.exit_status(), 0)
        self.assert_terminal_usable(session)

    def test_terminal_without_colours(self):
        session = self.started("env", "TERM=vt220", title="PROBE READY 80x25 COLOURS 0")
        self.assertEqual(session.lines()[4][:64], GLYPH_ROWS[2])
        session.send_keys("q")
        self.assertEqual(session.exit_status(), 0)

    def test_quit_gives_the_terminal_back(self):
        session = self.started()
        self.assert_program_owns_terminal(session)
        session.send_keys("q")
        self.assertEqual(session.exit_status(), 0)
        self.assert_terminal_usable(session)

    def test_uncaught_exception_gives_the_terminal_back(self):
        session = self.started()
        session.send_keys("t")
        self.assertEqual(session.exit_status(), 128 + 6)
        self.assertIn("probe exception", session.screen())
        self.assert_terminal_usable(session)

    def test_segmentation_fault_gives_the_terminal_back(self):
        session = self.started()
        session.send_keys("s")
        self.assertEqual(session.exit_status(), 128 + 11)
        self.assert_terminal_usable(session)

    def test_signals_give_the_terminal_back(self):
        for signal_number in (15, 1, 2, 3, 6):
            with self.subTest(signal=signal_number):
                session = self.started()
                os.kill(session.program_pid(), signal_number)
                self.assertEqual(session.exit_status(), 128 + signal_number)
                self.assert_terminal_usable(session)
                session.kill()

    def test_idle_program_uses_no_cpu(self):
        session = self.started()
        self.assert_idle_cpu_below(session.program_pid(), 10.0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: platform_test.py <probe binary> [unittest arguments]")
    PROBE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
