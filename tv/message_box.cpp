/*
 * Builds a modal dialog from a text and a set of flag bits, runs it, and hands back the command
 * that ended it. messageBox picks a size and a centred place, then passes them to messageBoxRect,
 * which inserts the text and a row of buttons and executes the dialog. Both need a running
 * TProgram and answer cmCancel without one, so callers see a refusal rather than a crash.
 */
#include "tv/message_box.h"

#include "tv/button.h"
#include "tv/cell_text.h"
#include "tv/commands.h"
#include "tv/desktop.h"
#include "tv/dialog.h"
#include "tv/program.h"
#include "tv/static_text.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int boxWidth = 40;
constexpr int boxHeight = 9;
constexpr int textWidth = 33;
constexpr int buttonWidth = 10;
constexpr int buttonGap = 2;

// Only the low two bits choose the title, so button bits may be set freely; mfWarning is 0 and
// falls to the default case.
const char* titleOf(std::uint16_t flags) {
    switch (flags & 0x3) {
    case mfError:
        return "Error";
    case mfInformation:
        return "Information";
    case mfConfirmation:
        return "Confirm";
    default:
        return "Warning";
    }
}

// Every line of the text centred (character 3 in front of it).
std::string centredLines(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        // A line that already starts with the mark is not given a second one. Empty lines get it
        // too: "a\n\nb" becomes three marked lines, while an empty text stays empty.
        if (lineStart && c != '\x03') {
            out += '\x03';
        }
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

struct ButtonChoice {
    std::uint16_t flag;
    const char* title;
    std::uint16_t command;
};

// The order here is the order on screen, whatever the order of the flag bits.
constexpr ButtonChoice buttonChoices[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

} // namespace

std::uint16_t messageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t flags) {
    TProgram* app = TProgram::application;
    if (app == nullptr) {
        return cmCancel;
    }
    auto dialog = std::make_unique<TDialog>(bounds, titleOf(flags));
    TPoint s = dialog->size;
    dialog->insert(new TStaticText(TRect(3, 2, s.x - 2, s.y - 3), centredLines(text)));
    std::vector<const ButtonChoice*> chosen;
    for (const auto& choice : buttonChoices) {
        if (flags & choice.flag) {
            chosen.push_back(&choice);
        }
    }
    int n = static_cast<int>(chosen.size());
    // Gaps lie only between buttons: three take 3 * 10 + 2 * 2 = 34 columns, so in a box 40 wide
    // the first starts at column 3.
    int total = n * buttonWidth + (n > 0 ? (n - 1) * buttonGap : 0);
    int x = (s.x - total) / 2;
    // The first button stays the default when mfDefaultNo is given without mfNoButton.
    int defaultButton = 0;
    for (int i = 0; i < n; ++i) {
        if ((flags & mfDefaultNo) != 0 && chosen[static_cast<std::size_t>(i)]->flag == mfNoButton) {
            defaultButton = i;
        }
    }
    TButton* focused = nullptr;
    for (int i = 0; i < n; ++i) {
        TRect r(x, s.y - 3, x + buttonWidth, s.y - 1);
        auto* button = new TButton(r, chosen[static_cast<std::size_t>(i)]->title,
                                   chosen[static_cast<std::size_t>(i)]->command,
                                   i == defaultButton ? bfDefault : bfNormal);
        dialog->insert(button);
        if (i == defaultButton) {
            focused = button;
        }
        x += buttonWidth + buttonGap;
    }
    // Lands on the default button, so that Enter presses it.
    if (focused != nullptr) {
        focused->select();
    }
    return app->execView(dialog.get());
}

std::uint16_t messageBox(std::string_view text, std::uint16_t flags) {
    TProgram* app = TProgram::application;
    if (app == nullptr) {
        return cmCancel;
    }
    int height = boxHeight;
    int length = cellWidth(text);
    // Up to 99 cells keep the standard height; 100 cells give 100 / 33 + 7 = 10 rows.
    if (length > 3 * textWidth) {
        height = length / textWidth + 7;
    }
    // Centred on the desktop's size but placed on the screen, as users know it: one row above
    // the desktop's middle.
    TPoint area = TProgram::deskTop != nullptr ? TProgram::deskTop->size : app->size;
    // A screen too small for the box shows its top-left corner with the title.
    int left = std::max(0, (area.x - boxWidth) / 2);
    int top = std::max(0, (area.y - height) / 2);
    return messageBoxRect(TRect(left, top, left + boxWidth, top + height), text, flags);
}
