/*
 * Composes the help's lines in three blocks: keys, menus and files. helpText() passes one vector
 * through the three functions, each of which appends its heading and rows. The menus are read from
 * the menu bar itself, so a new menu item appears without a change here, while the keys come from
 * the table of keySections(). twoColumns() lays out the rows of all three.
 */
#include "app/help_text.h"

#include "app/help_keys.h"
#include "base/settings.h"
#include "tv/cell_text.h"
#include "tv/hot_letter.h"
#include "tv/menu.h"
#include "tv/menu_item.h"

#include <string_view>

namespace {

// Both columns count from the start of the line, the indent of 4 included. The longest file label
// has 28 characters and so ends at 32, short of 36.
constexpr int keyColumn = 28;
constexpr int fileColumn = 36;
constexpr std::string_view indent = "  ";

// left, then right from column `column` (one blank at least).
std::string twoColumns(std::string_view left, int column, std::string_view right) {
    std::string line(left);
    // Width is counted in screen cells, not bytes, so text beyond ASCII lines up too. "F10" after
    // its indent uses 7 cells and gets 21 blanks to reach column 28; a left part of 28 cells or
    // more gets one blank and pushes the right part out of line.
    const int used = cellWidth(left);
    line.append(static_cast<std::size_t>(used < column ? column - used : 1), ' ');
    line.append(right);
    return line;
}

void addKeys(std::vector<std::string>& lines) {
    lines.emplace_back("Keys");
    for (const KeySection& section : keySections()) {
        lines.emplace_back();
        lines.emplace_back(std::string(indent) + std::string(section.where));
        for (const KeyHelp& key : section.keys) {
            lines.push_back(
                twoColumns(std::string(indent) + std::string(indent) + std::string(key.keys),
                           keyColumn, key.does));
        }
    }
}

void addMenus(std::vector<std::string>& lines, const TMenu& menuBar) {
    lines.emplace_back();
    lines.emplace_back("Menus");
    for (const auto& top : menuBar.items) {
        if (top->isSeparator()) {
            continue;
        }
        lines.emplace_back();
        std::string name = std::string(indent) + withoutHotMarks(top->name);
        // A hot letter F adds " (Alt-F)" to the name; 0 means that the menu has none.
        if (char letter = top->hotLetter(); letter != 0) {
            name += std::string(" (Alt-") + letter + ")";
        }
        lines.push_back(name);
        if (!top->subMenu) {
            continue;
        }
        // Goes one level deep: an item that opens a further menu would show only its own line.
        for (const auto& item : top->subMenu->items) {
            if (item->isSeparator()) {
                continue;
            }
            lines.push_back(
                twoColumns(std::string(indent) + std::string(indent) + withoutHotMarks(item->name),
                           keyColumn, item->param));
        }
    }
}

void addFiles(std::vector<std::string>& lines, const std::string& configurationFile) {
    const std::string send = settings.SENDPATH;
    const std::string mails = settings.MAILS;
    // Paths are joined as they are, with no slash added: a SENDPATH of "out/" and MAILS of "msg"
    // give "out/msg.001 to msg.999".
    const std::pair<std::string, std::string> files[] = {
        {"Configuration, read at start", configurationFile},
        {"Mailboxes, only read", std::string(settings.RECPATH) + "*.ELM"},
        {"Saved messages, appended to", "the .TXT file chosen with F2 or Ctrl-F2"},
        {"Outgoing messages, created", send + mails + ".001 to " + mails + ".999"},
        {"The send script, appended to", send + "distrib.x"},
        {"The editor, run on each one", settings.EDITOR},
    };
    lines.emplace_back();
    lines.emplace_back("Files");
    lines.emplace_back();
    for (const auto& [what, where] : files) {
        lines.push_back(
            twoColumns(std::string(indent) + std::string(indent) + what, fileColumn, where));
    }
}

} // namespace

std::vector<std::string> helpText(const TMenu& menuBar, const std::string& configurationFile) {
    std::vector<std::string> lines;
    addKeys(lines);
    addMenus(lines, menuBar);
    addFiles(lines, configurationFile);
    return lines;
}
