/*
 * Holds the table of keys that the help shows, grouped by the place where they work. It is plain
 * data: nothing here binds a key, so a change in how some window handles its keys has to be
 * repeated in this table by hand. addKeys() in app/help_text.cpp walks it from top to bottom,
 * turning each section into a heading and each row into a line of two columns, so the order here
 * is the order on the screen.
 */
#include "app/help_keys.h"

// Each call returns the same table, which lives until the program ends, so a caller may keep the
// reference. A key can stand in several sections with different meanings: Home and End go to the
// first and last line shown in the overview, but to the first and last column in the message
// window.
const std::vector<KeySection>& keySections() {
    // Built once, at the first call. The rows hold string_views, which own no text; they stay
    // valid because they point at string literals, and a string put together at run time would
    // leave them dangling. The help indents the keys by 4 and starts the explanation at column 28,
    // so keys of up to 23 cells stay aligned: "Ctrl-Left, Ctrl-Right" takes 21, ends at 25 and
    // gets 3 blanks.
    static const std::vector<KeySection> sections = {
        {"Everywhere",
         {
             {"F1", "this help"},
             {"Ctrl-Z", "suspend (the terminal's suspend key); fg resumes"},
         }},
        {"Outside dialogs",
         {
             {"F10", "the menu bar"},
             {"Alt-F, Alt-M, Alt-W", "the File, Messages and Window menus"},
             {"the menus' keys", "their commands (Menus, below)"},
         }},
        {"In the overview",
         {
             {"Up, Down", "previous, next message"},
             {"PgUp, PgDn", "a page of messages up, down"},
             {"Home, End", "first, last line shown"},
             {"Ctrl-PgUp, Ctrl-PgDn", "first, last message"},
             {"Enter", "bring up the message window"},
             {"click", "select a message"},
         }},
        {"In the message and header windows",
         {
             {"Up, Down", "a line up, down"},
             {"Left, Right", "a column left, right"},
             {"PgUp, PgDn", "a page up, down"},
             {"Home, End", "first, last column"},
             {"Ctrl-PgUp, Ctrl-PgDn", "first, last line"},
             {"Ctrl-Left, Ctrl-Right", "previous, next message"},
         }},
        {"In the Outgoing mail window",
         {
             {"Up, Down, PgUp, PgDn", "another file"},
             {"Enter, V", "show the file"},
             {"S", "send a file not sent"},
             {"D", "delete a file not sent"},
             {"Esc", "close the window"},
         }},
        {"In an outgoing file",
         {
             {"arrows, PgUp, PgDn", "scroll"},
             {"Esc", "close it"},
         }},
        {"Moving a window (Ctrl-F5)",
         {
             {"arrows", "move it"},
             {"Ctrl-Left, Ctrl-Right", "move it 8 columns"},
             {"Shift-arrows", "resize it"},
             {"Home, End, PgUp, PgDn", "to the desktop's left, right, top, bottom edge"},
             {"Enter", "keep the change"},
             {"Esc", "undo it"},
         }},
        {"In the menus",
         {
             {"Left, Right", "the menu beside"},
             {"Up, Down", "the item above, below"},
             {"Home, End", "first, last item"},
             {"Enter", "choose the item"},
             {"a letter", "choose the item with that hot letter"},
             {"Esc", "close the menu"},
         }},
        {"In dialogs",
         {
             {"Tab, Shift-Tab", "next, previous control"},
             {"Alt-letter", "the control with that hot letter"},
             {"Enter", "the focused button, else the default one"},
             {"Space", "press the focused button, check or clear a check box"},
             {"Up, Down, Left, Right", "the items of check boxes and radio buttons"},
             {"Esc, Alt-F3", "close the dialog"},
             {"Down", "the history of an input line"},
             {"Left, Right, Home, End", "move in an input line"},
             {"Shift and those keys", "select in an input line"},
             {"Del, Backspace", "delete"},
             {"Ins", "overwrite on or off"},
             {"Ctrl-Y", "clear the input line"},
             {"letters in a file list", "the first name that begins so"},
         }},
        {"While Find searches",
         {
             {"Esc", "stop the search"},
             {"Enter, Space", "stop it too, once its box shows"},
         }},
        {"In this help",
         {
             {"arrows, PgUp, PgDn", "scroll"},
             {"Esc", "close the help"},
         }},
    };
    return sections;
}
