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
# What a shell wrote on its screen before the probe started.
SHELL_LINE = "THE SHELL WROTE THIS"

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


def cell_styles(capture):
    """The rows of a capture-pane -e screen as lists of (character, style), style being
    (foreground, background, bold, reverse) with None for the terminal's default colour.
    tmux writes only what changed since the cell before, also across rows, so the state
    runs on through the whole capture."""
    fg, bg, bold, reverse = None, None, False, False
    rows = []
    for line in capture.split("\n"):
        cells = []
        i = 0
        while i < len(line):
            if line[i] == "\x1b" and line[i + 1:i + 2] == "[":
                end = i + 2
                while end < len(line) and not ("@" <= line[end] <= "~"):
                    end += 1
                params = [int(p) if p else 0 for p in line[i + 2:end].split(";")]
                if line[end:end + 1] == "m":
                    fg, bg, bold, reverse = apply_sgr(params, fg, bg, bold, reverse)
                i = end + 1
                continue
            cells.append((line[i], (fg, bg, bold, reverse)))
            i += 1
        rows.append(cells)
    return rows


def apply_sgr(params, fg, bg, bold, reverse):
    k = 0
    while k < len(params):
        p = params[k]
        if p == 0:
            fg, bg, bold, reverse = None, None, False, False
        elif p == 1:
            bold = True
        elif p == 22:
            bold = False
        elif p == 7:
            reverse = True
        elif p == 27:
            reverse = False
        elif 30 <= p <= 37:
            fg = p - 30
        elif 90 <= p <= 97:
            fg = p - 90 + 8
        elif p == 39:
            fg = None
        elif 40 <= p <= 47:
            bg = p - 40
        elif 100 <= p <= 107:
            bg = p - 100 + 8
        elif p == 49:
            bg = None
        elif p in (38, 48) and k + 2 < len(params) and params[k + 1] == 5:
            if p == 38:
                fg = params[k + 2]
            else:
                bg = params[k + 2]
            k += 2
        k += 1
    return fg, bg, bold, reverse


# The probe's row 6: cell i has PC background i and PC foreground 15 - i. The PC numbers blue
# 1, red 4 and brown 6 where the terminal has red 1, blue 4 and yellow 3; 8-15 are the bright
# ones. Written out per cell as the terminal must show them: (foreground, background).
SIXTEEN_COLOURS = [(15, 0), (11, 4), (13, 2), (9, 6), (14, 1), (10, 5), (12, 3), (8, 7),
                   (7, 8), (3, 12), (5, 10), (1, 14), (6, 9), (2, 13), (4, 11), (0, 15)]
# Eight colours: bright foregrounds by bold, bright backgrounds lose their brightness.
EIGHT_COLOURS = [(7, 0, True), (3, 4, True), (5, 2, True), (1, 6, True), (6, 1, True),
                 (2, 5, True), (4, 3, True), (0, 7, True), (7, 0, False), (3, 4, False),
                 (5, 2, False), (1, 6, False), (6, 1, False), (2, 5, False), (4, 3, False),
                 (0, 7, False)]
# No colours: a coloured background is reverse video, a bright foreground bold.
MONOCHROME = [(True, False), (True, True), (True, True), (True, True), (True, True),
              (True, True), (True, True), (True, True), (False, False), (False, True),
              (False, True), (False, True), (False, True), (False, True), (False, True),
              (False, True)]
COLOUR_ROW = 6
COLOUR_LETTERS = "ABCDEFGHIJKLMNOP"


def rows_of(screen, count=25):
    return (screen.split("\n") + [""] * count)[:count]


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
        # The terminal may show the top of a screen before the rest has come; the colour row
        # comes after the title and the glyph rows, so once it is there they are too.
        session.wait_for(lambda screen: rows_of(screen)[COLOUR_ROW].startswith(COLOUR_LETTERS),
                         what="the colour row")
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
        session.wait_for_row(FIRST_LOG_ROW, "KEY 0000 CHAR 00 STATE 0000 U+00E9")

    def test_ascii_stand_ins_without_utf8(self):
        session = self.started("env", "LANG=C", "LC_ALL=C",
                               title="PROBE READY 80x25 COLOURS 16 ASCII", probe_args=["--ascii"])
        raw = session.run_tmux("capture-pane", "-p", "-e", "-t", "main")
        self.assertTrue(raw.isascii(), "only ASCII reaches the terminal")
        lines = raw.split("\n")
        for i, expected in enumerate(ASCII_ROWS):
            self.assertEqual(cells_with_charset(lines[2 + i])[:64], expected, "row %d" % i)
        self.assertEqual(cells_with_charset(lines[1])[:9], "??????abc", "halves of wide characters")

    def test_keys_arrive_as_pc_key_codes(self):
        session = self.started()
        for key, expected in KEYS:
            session.send_keys(key)
            session.wait_for_row(FIRST_LOG_ROW, expected)

    def test_typed_utf8_arrives_as_unicode_characters(self):
        session = self.started()
        session.send_text("é")
        session.wait_for_row(FIRST_LOG_ROW, "KEY 0000 CHAR 00 STATE 0000 U+00E9")
        session.send_text("░")
        session.wait_for_row(FIRST_LOG_ROW, "KEY 0000 CHAR 00 STATE 0000 U+2591")
        session.send_text("日")
        session.wait_for_row(FIRST_LOG_ROW, "KEY 0000 CHAR 00 STATE 0000 U+65E5")

    def test_wide_characters_take_two_columns_and_are_redrawn_whole(self):
        session = self.started()
        self.assertEqual(session.row(1).rstrip(), "日本語abc")
        # Each switch puts characters where the other layout had halves of wide ones.
        for expected, log in [("x日y本z語", "WIDE SHIFTED"), ("日本語abc", "WIDE PLAIN"),
                              ("x日y本z語", "WIDE SHIFTED")]:
            session.send_keys("w")
            session.wait_for_row(FIRST_LOG_ROW, log)
            self.assertEqual(session.row(1).rstrip(), expected)

    def test_mouse_press_release_double_click_and_wheel(self):
        session = self.started()
        self.assert_program_owns_terminal(session)
        session.send_bytes(b"\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<0;10;5M")
        # Newest first: the second press is a double click.
        expected = ["MOUSE 0001 AT 9,4 BUTTONS 1 FLAGS 2 WHEEL 0",
                    "MOUSE 0002 AT 9,4 BUTTONS 1 FLAGS 0 WHEEL 0",
                    "MOUSE 0001 AT 9,4 BUTTONS 1 FLAGS 0 WHEEL 0"]
        log_rows = slice(FIRST_LOG_ROW, FIRST_LOG_ROW + 3)
        session.wait_for(lambda screen: [r.rstrip() for r in rows_of(screen)[log_rows]] == expected,
                         what="the three mouse events")
        session.send_bytes(b"\x1b[<32;12;6M")
        session.wait_for_row(FIRST_LOG_ROW, "MOUSE 0004 AT 11,5 BUTTONS 1 FLAGS 1 WHEEL 0")
        session.send_bytes(b"\x1b[<65;3;3M")
        session.wait_for_row(FIRST_LOG_ROW, "MOUSE 0020 AT 2,2 BUTTONS 1 FLAGS 0 WHEEL 2")

    def colour_cells(self, session):
        row = cell_styles(session.run_tmux("capture-pane", "-p", "-e", "-t", "main"))[COLOUR_ROW]
        self.assertEqual("".join(ch for ch, _ in row[:16]), COLOUR_LETTERS)
        return [style for _, style in row[:16]]

    def test_sixteen_colours_in_the_terminals_order(self):
        session = self.started()
        for i, (style, (fg, bg)) in enumerate(zip(self.colour_cells(session), SIXTEEN_COLOURS)):
            self.assertEqual(style[:2], (fg, bg), "cell %d" % i)
            self.assertFalse(style[3], "cell %d is not reversed" % i)

    def test_eight_colours_with_bold(self):
        session = self.started("env", "TERM=xterm", title="PROBE READY 80x25 COLOURS 8")
        for i, (style, expected) in enumerate(zip(self.colour_cells(session), EIGHT_COLOURS)):
            self.assertEqual(style[:3], expected, "cell %d" % i)

    def test_monochrome_reverse_and_bold(self):
        session = self.started("env", "TERM=vt220", title="PROBE READY 80x25 COLOURS 0")
        for i, (style, (bold, reverse)) in enumerate(zip(self.colour_cells(session), MONOCHROME)):
            self.assertEqual(style[2:], (bold, reverse), "cell %d" % i)
            self.assertEqual(style[:2], (None, None), "cell %d has no colour" % i)

    def test_cursor_shown_where_the_program_puts_it(self):
        session = self.started()
        self.assertEqual(session.pane_format("#{cursor_flag}"), "0", "hidden at the start")
        session.send_keys("c")
        session.wait_for_row(FIRST_LOG_ROW, "CURSOR ON")
        self.assertEqual(session.pane_format("#{cursor_flag} #{cursor_x} #{cursor_y}"), "1 12 6")
        session.send_keys("c")
        session.wait_for_row(FIRST_LOG_ROW, "CURSOR OFF")
        self.assertEqual(session.pane_format("#{cursor_flag}"), "0")

    def test_ascii_screen_still_reads_utf8_keys(self):
        # The screen keeps to ASCII, but the locale says the keyboard sends UTF-8.
        session = self.started(title="PROBE READY 80x25 COLOURS 16 ASCII", probe_args=["--ascii"])
        session.send_text("é")
        session.wait_for_row(FIRST_LOG_ROW, "KEY 0000 CHAR 00 STATE 0000 U+00E9")

    def test_resize_arrives_as_screen_changed(self):
        session = self.started()
        session.resize(100, 30)
        # The log row is drawn after the title, so the title is there once the log row is.
        session.wait_for_row(FIRST_LOG_ROW, "COMMAND 57")
        self.assertEqual(session.row(0).rstrip(), "PROBE READY 100x30 COLOURS 16")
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

    def assert_shell_screen_kept(self, session):
        """The normal screen shows what the shell wrote before the probe and nothing of the
        probe's screen: neither its text nor its colours."""
        rows = cell_styles(session.run_tmux("capture-pane", "-p", "-e", "-t", "main"))
        texts = ["".join(ch for ch, _ in row).rstrip() for row in rows]
        self.assertEqual(texts[0], SHELL_LINE, "\n".join(texts))
        self.assertFalse([t for t in texts if "PROBE READY" in t], "\n".join(texts))
        coloured = [y for y, row in enumerate(rows) if any(style[:2] != (None, None)
                                                          for _, style in row)]
        self.assertEqual(coloured, [], "rows in the probe's colours:\n" + "\n".join(texts))

    def test_the_shells_screen_survives_a_taller_screen(self):
        # The alternate screen is left at another height than it was entered at; a terminal
        # may then carry what it showed over to the normal screen (tmux 3.3 does).
        ends = [
            ("quit", lambda s: s.send_keys("q"), 0),
            ("program run", lambda s: (s.send_keys("r"),
                                       s.wait_for_row(FIRST_LOG_ROW, "RUN STATUS 3"),
                                       s.send_keys("q")), 0),
            ("uncaught exception", lambda s: s.send_keys("t"), 128 + 6),
            ("SIGTERM", lambda s: os.kill(s.program_pid(), 15), 128 + 15),
        ]
        for name, end, status in ends:
            with self.subTest(end=name):
                session = self.started("sh", "-c", 'echo "%s"; exec "$0"' % SHELL_LINE)
                session.resize(140, 40)
                session.wait_for_row(0, "PROBE READY 140x40 COLOURS 16")
                end(session)
                self.assertEqual(session.exit_status(), status)
                self.assert_shell_screen_kept(session)
                session.kill()

    def test_idle_program_uses_no_cpu(self):
        session = self.started()
        self.assert_idle_cpu_below(session.program_pid(), 10.0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: platform_test.py <probe binary> [unittest arguments]")
    PROBE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
