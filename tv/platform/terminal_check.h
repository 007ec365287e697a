#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether the text interface can start on this process's terminal. A program asks before it
// builds its application (after any console phase of its own), so that a run without a usable
// terminal ends with one plain line instead of an abort, and the terminal is never touched.
class TerminalCheck {
public:
    // What a program ends with when the interface cannot start.
    static constexpr int exitStatus = 2;

    // Why the interface cannot start, or nothing when it can: standard input or output is no
    // terminal, or TERM is unset, unknown to terminfo, or a type that cannot place the cursor
    // (such as "dumb").
    static std::optional<std::string> problem();
    // When there is a problem, writes "<programName>: <problem>" as one line on standard error
    // and returns false.
    static bool passes(std::string_view programName);
};
