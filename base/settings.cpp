/*
 * Fills the settings with built-in values, which stay in force when the configuration has no line
 * for them; the two directories start empty and are completed after a successful load.
 */
#include "base/settings.h"

#include <cstring>

namespace {

template <std::size_t N>
void setText(char (&field)[N], const char* text) {
    const std::size_t length = strnlen(text, N - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

} // namespace

Settings::Settings() : MULTIUSER(true), configurationFound(true) {
    setText(USER, "Anonymous Wrenquill user");
    setText(MAILS, "YOURNAME");
    SIGN[0] = '\0';
    RECPATH[0] = '\0';
    SENDPATH[0] = '\0';
    setText(EDITOR, "/usr/bin/vi");
    EDITORPRE[0] = '\0';
    EDITORPOST[0] = '\0';
}

Settings settings;
