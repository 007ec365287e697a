/*
 * Runs the terminal check in a child process on a pseudo-terminal and compares the exit status and
 * the text that arrives there. The child sets up its own TERM and standard streams, so the test
 * process keeps its environment, and it reports back through its exit code. One parameterised test
 * goes through terminal types; the others cover redirected streams and asking for the problem
 * without printing it.
 */
#include "tv/platform/terminal_check.h"

#include "tests/support/platform_pty_child.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

using pty_test::PtyChild;

// The check in a child on a pseudo-terminal: its exit status and everything it wrote.
struct Outcome {
    // 0 when the check passed, its own exit status when it refused, 90 when it changed the
    // terminal's modes, -1 when the child did not start.
    int status;
    std::string written;
};

// How the child's standard streams are changed before the check.
enum class Streams { terminal, inputFromNull, outputToNull };

Outcome checkOnTerminal(const char* term, Streams streams = Streams::terminal) {
    // The child needs some type to start with, so a null term begins as "unset" and is then
    // removed from the environment.
    PtyChild child(term == nullptr ? "unset" : term, TPoint{80, 25}, [term, streams] {
        if (term == nullptr) {
            unsetenv("TERM");
        }
        if (streams != Streams::terminal) {
            // Opened for both reading and writing, so that one descriptor can replace either input
            // or output.
            int null = open("/dev/null", O_RDWR);
            dup2(null, streams == Streams::inputFromNull ? STDIN_FILENO : STDOUT_FILENO);
        }
        // Read through standard error, the one stream that stays on the terminal in every case.
        termios before{};
        tcgetattr(STDERR_FILENO, &before);
        bool passed = TerminalCheck::passes("prog");
        termios after{};
        tcgetattr(STDERR_FILENO, &after);
        // The terminal's modes are left as they were.
        if (before.c_lflag != after.c_lflag || before.c_iflag != after.c_iflag ||
            before.c_oflag != after.c_oflag) {
            return 90;
        }
        return passed ? 0 : TerminalCheck::exitStatus;
    });
    if (!child.started()) {
        return {-1, ""};
    }
    int status = child.exitCode();
    return {status, child.takeOutput()};
}

struct TypeCase {
    const char* term; // null: TERM unset
    std::string line; // what the check says (the terminal ends the line with CR LF)
};

// GoogleTest finds this overload by argument type and uses it to print the parameter.
void PrintTo(const TypeCase& c, std::ostream* os) {
    if (c.term == nullptr) {
        *os << "TERM unset";
        return;
    }
    *os << "TERM=\"";
    for (const char* p = c.term; *p != '\0'; ++p) {
        // Other bytes are printed as hex, so ESC shows as \x1b and does not act on the terminal
        // that displays the test results. Masking with 0xFF keeps a negative char to two digits.
        if (*p >= 0x20 && *p < 0x7F) {
            *os << *p;
        } else {
            *os << "\\x" << std::hex << (static_cast<unsigned>(*p) & 0xFFu) << std::dec;
        }
    }
    *os << "\"";
}

class TerminalTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TerminalTypeTest, OneLineAndStatusTwoOrNothingAtAll) {
    const TypeCase& c = GetParam();
    Outcome o = checkOnTerminal(c.term);
    if (c.line.empty()) {
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.written, "");
    } else {
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.written, c.line + "\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, TerminalTypeTest,
    ::testing::Values(TypeCase{"xterm-256color", ""}, TypeCase{"tmux-256color", ""},
                      TypeCase{"vt100", ""}, TypeCase{"linux", ""},
                      TypeCase{"dumb", "prog: the terminal type 'dumb' cannot show the interface"},
                      TypeCase{"no-such-terminal",
                               "prog: the terminal type 'no-such-terminal' is unknown"},
                      TypeCase{"", "prog: the terminal type is not set (TERM is empty)"},
                      TypeCase{nullptr, "prog: the terminal type is not set (TERM is empty)"},
                      // What comes from outside never reaches the terminal as a sequence,
                      // and a long one is cut after 64 characters.
                      TypeCase{"\x1b[2Jx", "prog: the terminal type '?[2Jx' is unknown"},
                      TypeCase{"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij"
                               "abcdefghij",
                               "prog: the terminal type 'abcdefghijabcdefghijabcdefghijabcdefghij"
                               "abcdefghijabcdefghijabcd...' is unknown"}));

TEST(TerminalCheck, InputOrOutputThatIsNoTerminalIsRefused) {
    // This type passes with untouched streams, so the refusal can only come from the redirected
    // one.
    for (Streams s : {Streams::inputFromNull, Streams::outputToNull}) {
        SCOPED_TRACE(s == Streams::inputFromNull ? "input" : "output");
        Outcome o = checkOnTerminal("xterm-256color", s);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.written, "prog: standard input and output must be a terminal\r\n");
    }
}

TEST(TerminalCheck, TheProblemIsToldWithoutWritingIt) {
    PtyChild child("dumb", TPoint{80, 25}, [] {
        std::optional<std::string> why = TerminalCheck::problem();
        // The result travels as the exit code, because a failed expectation inside the child would
        // not be counted by the parent. The text has no "prog: " prefix here; passes() puts that
        // in front.
        return why == std::optional<std::string>(
                          "the terminal type 'dumb' cannot show the interface")
                   ? 0
                   : 1;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(child.takeOutput(), "");
}

} // namespace
