#pragma once

#include <string_view>

// Gives the terminal back on the ways out that skip the platform's destructor: exit(), an
// uncaught exception and the fatal signals (SIGSEGV, SIGABRT, SIGTERM, SIGHUP and their
// kind), after which the signal takes its default course. Also turns SIGWINCH into a byte on a
// pipe. A stop (SIGTSTP) gives the terminal back the same way before the process stops, and
// when it is continued puts the screen's modes back, writes the resume bytes and tells the
// pipe. SIGTERM and SIGHUP during a program started in the foreground end that program first
// (childStarted). What a signal handler needs is prepared beforehand: there only write(2),
// tcgetattr(3), tcsetattr(3), sigaction(2), sigprocmask(2), kill(2) and raise(3) run, all safe
// in a handler.
class TerminalRescue {
public:
    // What the wake-up pipe gets: a window change, and a continue after a stop (the screen is
    // to be drawn afresh).
    static constexpr char windowChanged = 'w';
    static constexpr char continued = 'c';

    // Keeps the modes of the terminal on inputFd (the console's, before the screen changes
    // them) and installs the handlers; every SIGWINCH writes a byte to wakeFd.
    static void install(int inputFd, int outputFd, int wakeFd);
    // From now on a way out writes blankBytes (what blanks the screen before it is left) and
    // resetBytes to the terminal and restores the modes; a continue after a stop writes
    // resumeBytes. childEnded, which comes while the terminal is another program's, writes
    // resetBytes alone.
    static void arm(std::string_view resetBytes, std::string_view resumeBytes = {},
                    std::string_view blankBytes = {});
    static void disarm();
    // Restores at once when armed, then disarms.
    static void restore();
    // Puts the console's modes back (at a normal end, after curses has done its part).
    static void restoreModes();
    // Puts back the handlers that were there before install().
    static void uninstall();

    // The console's suspend character (Ctrl-Z as stty sets it), from the modes kept by
    // install(): what the raw screen no longer turns into SIGTSTP. Negative when there is none.
    static int suspendByte();
    // Whether a SIGTSTP now would stop the process and later give the screen back: stops are
    // not ignored and the process group is not orphaned (there the system discards the stop).
    static bool stopTakesEffect();

    // While a program that this process started runs in the foreground (the editor), SIGTERM
    // and SIGHUP end that program first: the signal is passed on to it, and this process
    // follows once it has been waited for (childEnded).
    static void childStarted(int pid);
    // After the program was waited for: when SIGTERM or SIGHUP came meanwhile, gives the
    // terminal back (the program may have left it in its own modes) and ends this process by
    // that signal. Otherwise it only forgets the program.
    static void childEnded();
};
