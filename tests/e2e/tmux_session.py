"""Runs a program in a detached tmux session of its own and reads its screen.

Every session has its own server socket, a fixed size, escape-time 0 and the terminal type
tmux-256color. The program runs under a small shell wrapper that, once the program has ended,
prints its exit status and the terminal modes and then reads one typed line, so that a test
can see whether the terminal was given back in a usable state.
"""

import os
import secrets
import shutil
import subprocess
import tempfile
import time

WRAPPER = r"""
ulimit -c 0  # the crashes on purpose leave no core files
pidfile=$1; limit=$2; shift 2
# A program that hangs is ended after the time limit (five minutes unless the test says
# otherwise), so that no session outlives its test.
timeout --foreground "$limit" sh -c 'echo $$ > "$0"; exec "$@"' "$pidfile" "$@"
status=$?
printf '\n[exit %s]\n' "$status"
printf '[stty %s]\n' "$(stty -a | tr '\n' ' ')"
timeout --foreground 120 sh -c 'IFS= read -r line; printf "[typed %s]\n" "$line"'
sleep 60
"""

CONFIG = """set -g escape-time 0
set -g default-terminal tmux-256color
set -g status off
set -g history-limit 1000
"""

COMMAND_TIMEOUT = 10
# Generous: a loaded machine with two cores may take seconds for what takes milliseconds here.
WAIT_TIMEOUT = 30.0


class TmuxError(AssertionError):
    pass


class TmuxSession:
    def __init__(self, argv, cols=80, rows=25, env=None, time_limit=300):
        self.tmux = shutil.which("tmux")
        if self.tmux is None:
            raise TmuxError("tmux is not installed")
        self.argv = [os.path.abspath(a) if os.sep in a else a for a in argv]
        self.cols = cols
        self.rows = rows
        self.socket = "wq-e2e-%d-%s" % (os.getpid(), secrets.token_hex(4))
        self.workdir = tempfile.mkdtemp(prefix="wq-e2e-")
        self.pidfile = os.path.join(self.workdir, "pid")
        self.config = os.path.join(self.workdir, "tmux.conf")
        self.wrapper = os.path.join(self.workdir, "wrapper.sh")
        self.extra_env = env or {}
        self.time_limit = time_limit
        self.started = False
        self.socket_file = None

    # Starting and stopping

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.kill()
        return False

    def environment(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("LC_") and k not in ("TMUX", "TMUX_PANE", "LANG")}
        env.update({"LANG": "C.UTF-8", "TERM": "tmux-256color"})
        env.update(self.extra_env)
        return env

    def start(self):
        with open(self.config, "w") as f:
            f.write(CONFIG)
        with open(self.wrapper, "w") as f:
            f.write(WRAPPER)
        env = self.environment()
        command = ["sh", self.wrapper, self.pidfile, str(self.time_limit)] + self.argv
        self.run_tmux("-f", self.config, "new-session", "-d", "-s", "main",
                      "-x", str(self.cols), "-y", str(self.rows),
                      "-e", "LANG=C.UTF-8", *command, env=env)
        self.started = True
        # tmux leaves its socket file behind after kill-server.
        self.socket_file = self.pane_format("#{socket_path}")

    def kill(self):
        if not self.started:
            return
        self.started = False
        pid = self.program_pid(wait=False)
        try:
            self.run_tmux("kill-server", check=False)
        finally:
            if self.socket_file:
                try:
                    os.unlink(self.socket_file)
                except OSError:
                    pass
            if pid is not None:
                try:
                    os.kill(pid, 9)
                except OSError:
                    pass
            shutil.rmtree(self.workdir, ignore_errors=True)

    def run_tmux(self, *args, check=True, env=None):
        result = subprocess.run([self.tmux, "-L", self.socket, *args],
                                stdin=subprocess.DEVNULL, capture_output=True,
                                text=True, timeout=COMMAND_TIMEOUT, env=env)
        if check and result.returncode != 0:
            raise TmuxError("tmux %s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    # Input

    def send_keys(self, *keys):
        """Keys in tmux's names (F1, M-x, C-Left, BTab, Escape, Enter) or plain text."""
        self.run_tmux("send-keys", "-t", "main", *keys)

    def send_text(self, text):
        self.run_tmux("send-keys", "-t", "main", "-l", text)

    def send_bytes(self, data):
        """Raw bytes to the program, exactly as a terminal would send them."""
        self.run_tmux("send-keys", "-t", "main", "-H", *["%02x" % b for b in data])

    def resize(self, cols, rows):
        self.run_tmux("resize-window", "-t", "main", "-x", str(cols), "-y", str(rows))

    # Output

    def screen(self, join_wrapped=False):
        """The visible screen; join_wrapped joins lines that the terminal wrapped."""
        extra = ["-J"] if join_wrapped else []
        return self.run_tmux("capture-pane", "-p", *extra, "-t", "main")

    def lines(self):
        return self.screen().split("\n")

    def row(self, y):
        lines = self.lines()
        return lines[y] if y < len(lines) else ""

    def pane_format(self, fmt):
        return self.run_tmux("display-message", "-p", "-t", "main", fmt).strip()

    def wait_for(self, predicate, timeout=WAIT_TIMEOUT, what=None, join_wrapped=False):
        """Polls the screen until predicate(screen) holds; a string means 'appears'.

        The screen is given back only once a second capture shows it unchanged: the terminal
        may be caught halfway through one repaint, and the rest of a test reads more of the
        screen than its predicate did."""
        if isinstance(predicate, str):
            text = predicate
            what = what or repr(text)
            predicate = lambda screen: text in screen
        deadline = time.monotonic() + timeout
        screen = ""
        while True:
            screen = self.screen(join_wrapped)
            if predicate(screen):
                time.sleep(0.05)
                again = self.screen(join_wrapped)
                if again == screen:
                    return screen
                continue
            if time.monotonic() > deadline:
                raise TmuxError("timed out waiting for %s; the screen was:\n%s"
                                % (what or "the screen", screen))
            time.sleep(0.05)

    def wait_for_row(self, y, text, timeout=WAIT_TIMEOUT):
        return self.wait_for(lambda s: (s.split("\n") + [""] * (y + 1))[y].rstrip() == text,
                             timeout, "row %d to read %r" % (y, text))

    # The program

    def program_pid(self, wait=True, timeout=WAIT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            try:
                with open(self.pidfile) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            except (OSError, ValueError):
                pass
            if not wait or time.monotonic() > deadline:
                return None
            time.sleep(0.02)

    def exit_status(self, timeout=WAIT_TIMEOUT):
        screen = self.wait_for("[exit ", timeout, "the program to end")
        line = next(l for l in screen.split("\n") if l.startswith("[exit "))
        return int(line[len("[exit "):].rstrip("]"))

    def stty_modes(self, timeout=WAIT_TIMEOUT):
        def stty_line(screen):
            return next((l for l in screen.split("\n")
                         if l.startswith("[stty ") and l.rstrip().endswith("]")), None)
        screen = self.wait_for(stty_line, timeout, "the terminal modes", join_wrapped=True)
        return stty_line(screen).rstrip()[len("[stty "):-1].split()


def cpu_ms(pid):
    """User and system CPU time of a process in milliseconds, from /proc/<pid>/stat."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    return ticks * 1000.0 / os.sysconf("SC_CLK_TCK")


def run_ms(pid):
    """Time spent on a CPU in milliseconds from /proc/<pid>/schedstat (ns), None without it."""
    try:
        with open("/proc/%d/schedstat" % pid) as f:
            return int(f.read().split()[0]) / 1e6
    except (OSError, ValueError, IndexError):
        return None


class TerminalChecks:
    """Assertions for unittest.TestCase subclasses that drive a TmuxSession."""

    def assert_terminal_usable(self, session):
        modes = session.stty_modes()
        for mode in ("echo", "icanon", "isig", "icrnl", "opost"):
            self.assertIn(mode, modes, "terminal mode %s is off: %s" % (mode, modes))
        flags = session.pane_format(
            "#{cursor_flag} #{mouse_any_flag} #{mouse_button_flag} #{mouse_standard_flag} "
            "#{mouse_sgr_flag} #{alternate_on}").split()
        self.assertEqual(flags, ["1", "0", "0", "0", "0", "0"],
                         "cursor shown, mouse reporting off, normal screen")
        # Typed text is echoed and Enter ends the line.
        session.send_text("hello there")
        session.send_keys("Enter")
        screen = session.wait_for("[typed hello there]", what="the typed line to be read")
        self.assertIn("hello there\n[typed hello there]", screen)

    def assert_program_owns_terminal(self, session):
        flags = session.pane_format(
            "#{mouse_button_flag} #{mouse_sgr_flag} #{alternate_on}").split()
        self.assertEqual(flags, ["1", "1", "1"], "mouse reporting on, alternate screen")

    def assert_idle_cpu_below(self, pid, limit_ms, seconds=5.0):
        before, before_run = cpu_ms(pid), run_ms(pid)
        time.sleep(seconds)  # measuring idleness needs the time to pass
        after, after_run = cpu_ms(pid), run_ms(pid)
        used = after - before
        print("idle for %.0f s: %.1f ms of CPU (utime+stime)" % (seconds, used))
        if before_run is not None and after_run is not None:
            print("idle for %.0f s: %.3f ms on the CPU (schedstat)"
                  % (seconds, after_run - before_run))
            self.assertLess(after_run - before_run, limit_ms)
        # /proc/PID/stat counts whole clock ticks: one wake that happens to be charged a tick
        # reads as a full tick, so that figure may stand one tick above the exact one.
        self.assertLess(used, limit_ms + 1000.0 / os.sysconf("SC_CLK_TCK"))
