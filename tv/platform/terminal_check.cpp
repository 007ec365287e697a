/*
 * Tests the terminal in stages, each relying on the one before: both standard streams are
 * terminals, TERM is set, and its terminfo entry can place the cursor. The first failure supplies
 * the message, which passes prints on standard error.
 */
#include "tv/platform/terminal_check.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace {

// TERM comes from outside: only printable ASCII of it goes to the terminal, and not too much.
std::string shownType(std::string_view term) {
    constexpr std::size_t longest = 64;
    std::string shown;
    for (char c : term.substr(0, longest)) {
        shown += c >= 0x20 && c < 0x7F ? c : '?';
    }
    if (term.size() > longest) {
        shown += "...";
    }
    return shown;
}

// tigetstr gives null for a capability the entry lacks and (char*)-1 for a name that is no string
// capability.
bool present(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

enum class TypeCheck { usable, unknown, cannotAddress };

// Reads the terminfo entry alone, without writing anything, and puts back what was there.
TypeCheck checkType(const char* term) {
    TERMINAL* saved = cur_term;
    int error = 0;
    // With an error pointer given, setupterm returns on failure instead of printing a message and
    // exiting.
    if (setupterm(term, STDOUT_FILENO, &error) != OK) {
        set_curterm(saved);
        return TypeCheck::unknown;
    }
    const bool addressable = present(tigetstr(const_cast<char*>("cup")));
    // set_curterm puts the saved entry back and returns the one loaded here, which is then freed.
    // tigetstr reads the current entry, so it has to come first.
    del_curterm(set_curterm(saved));
    return addressable ? TypeCheck::usable : TypeCheck::cannotAddress;
}

} // namespace

std::optional<std::string> TerminalCheck::problem() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        return "standard input and output must be a terminal";
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        return "the terminal type is not set (TERM is empty)";
    }
    switch (checkType(term)) {
    case TypeCheck::unknown:
        return "the terminal type '" + shownType(term) + "' is unknown";
    case TypeCheck::cannotAddress:
        return "the terminal type '" + shownType(term) + "' cannot show the interface";
    case TypeCheck::usable:
        break;
    }
    return std::nullopt;
}

bool TerminalCheck::passes(std::string_view programName) {
    const std::optional<std::string> why = problem();
    if (!why) {
        return true;
    }
    // The precision is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(programName.size()), programName.data(),
                 why->c_str());
    return false;
}
