/*
 * Builds the dialog's controls, then keeps directory and wildCard, the listing made from them and
 * the text of the input line in step. Listing focuses an entry, the list broadcasts it, and
 * handleEvent passes it on to the pane and the input line. A command that would end the dialog is
 * judged in valid from the completed input line: an acceptable file name lets it close, while a
 * wildcard or directory goes through changeTo, which lists anew and keeps it open.
 */
#include "tv/file_dialog.h"

#include "tv/button.h"
#include "tv/directory_listing.h"
#include "tv/file_info_pane.h"
#include "tv/file_list.h"
#include "tv/file_path.h"
#include "tv/history.h"
#include "tv/input_line.h"
#include "tv/label.h"
#include "tv/message_box.h"
#include "tv/scroll_bar.h"
#include "tv/wildcard.h"

#include <climits>
#include <cstring>
#include <memory>

namespace {

std::string withoutTrailingSlash(std::string_view path) {
    // The root stays "/", while "/tmp//" becomes "/tmp".
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return std::string(path);
}

// A name that may be created or opened: its directory exists and the name itself is a
// proper file name.
bool validFileName(const std::string& path) {
    const std::string_view name = fileNamePart(path);
    if (name.empty() || name == "." || name == ".." || name.size() > NAME_MAX) {
        return false;
    }
    return isDirectoryPath(withoutTrailingSlash(directoryPart(path)));
}

} // namespace

TFileDialog::TFileDialog(std::string_view aWildCard, std::string_view aTitle,
                         std::string_view inputName, std::uint16_t aOptions, std::uint8_t histId)
    : TDialog(TRect(15, 1, 64, 20), aTitle), directory(currentDirectory()), wildCard(aWildCard) {
    options |= ofCentered;
    fileName = insert(std::make_unique<TInputLine>(TRect(3, 3, 31, 4), PATH_MAX));
    fileName->setText(aWildCard);
    insert(std::make_unique<TLabel>(TRect(2, 2, 3 + cstrLen(inputName), 3), inputName, fileName));
    insert(std::make_unique<THistory>(TRect(31, 3, 34, 4), fileName, histId));
    auto* bar = insert(std::make_unique<TScrollBar>(TRect(3, 14, 34, 15)));
    fileList = insert(std::make_unique<TFileList>(TRect(3, 6, 34, 14), bar));
    insert(std::make_unique<TLabel>(TRect(2, 5, 8, 6), "~F~iles", fileList));
    addButtons(aOptions);
    infoPane_ = insert(std::make_unique<TFileInfoPane>(TRect(1, 16, 48, 18)));
    selectNext(false);

    // A wildcard that carries an existing directory starts the dialog there; the wildcard
    // itself is its name part only, also when the directory is missing.
    const std::string full = completeFileName(directory, aWildCard, "*");
    if (!full.empty() && isWild(fileNamePart(full))) {
        const std::string place = withoutTrailingSlash(directoryPart(full));
        if (canListDirectory(place)) {
            directory = place;
        }
        wildCard = std::string(fileNamePart(full));
        fileName->setText(wildCard);
        fileName->selectAll(true);
    }
    // Comes last because the listing reaches infoPane_, fileList and, through the focus broadcast,
    // fileName. With fdNoLoadDir the list stays empty until readDirectory or changeTo runs.
    if (!(aOptions & fdNoLoadDir)) {
        readDirectory();
    }
}

void TFileDialog::addButtons(std::uint16_t aOptions) {
    struct Choice {
        std::uint16_t option;
        const char* title;
        std::uint16_t command;
    };
    // The order here, not that of the bits, sets the places, and the first button added is the
    // default, even if that is Cancel. With fdOpenButton and fdHelpButton, Open starts at row 3,
    // Cancel at 6 and Help at 9.
    const Choice choices[] = {{fdOpenButton, "~O~pen", cmFileOpen},
                              {fdOKButton, "O~K~", cmFileOpen},
                              {fdReplaceButton, "~R~eplace", cmFileReplace},
                              {fdClearButton, "~C~lear", cmFileClear}};
    int row = 3;
    std::uint8_t buttonFlags = bfDefault;
    auto add = [&](const char* title, std::uint16_t command) {
        insert(std::make_unique<TButton>(TRect(35, row, 46, row + 2), title, command, buttonFlags));
        buttonFlags = bfNormal;
        row += 3;
    };
    for (const Choice& c : choices) {
        if (aOptions & c.option) {
            add(c.title, c.command);
        }
    }
    add("Cancel", cmCancel);
    if (aOptions & fdHelpButton) {
        add("~H~elp", cmHelp);
    }
}

void TFileDialog::readDirectory() {
    infoPane_->setPath(joinPath(directory, wildCard));
    fileList->readDirectory(directory, wildCard);
}

void TFileDialog::showEntry(const TFileEntry* entry) {
    infoPane_->setEntry(entry);
    // The line follows the list only while the user is not typing in it.
    if (entry == nullptr || (fileName->state & sfSelected)) {
        return;
    }
    fileName->setText(entry->isDirectory ? entry->shownName() + wildCard : entry->name);
}

void TFileDialog::handleEvent(TEvent& event) {
    TDialog::handleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
        case cmFileOpen:
        case cmFileReplace:
        case cmFileClear:
            endModalWith(event);
            break;
        default:
            break;
        }
    } else if (event.what == evBroadcast) {
        if (event.message.command == cmFileFocused) {
            showEntry(static_cast<const TFileEntry*>(event.message.infoPtr));
        } else if (event.message.command == cmFileDoubleClicked) {
            // Queued as a command of its own, so that a double click ends the dialog the way a
            // button does and valid still checks the name.
            putCommand(cmOK);
            clearEvent(event);
        }
    }
}

// A directory that cannot be read is as good as a missing one: the dialog says so and stays.
void TFileDialog::changeTo(const std::string& newDirectory, std::string_view newWildCard) {
    // Tested before anything is assigned, so a failure leaves directory, wildCard and the list as
    // they were.
    if (!canListDirectory(newDirectory)) {
        reportError("Invalid drive or directory: '" + newDirectory + "'");
        return;
    }
    directory = newDirectory;
    // newWildCard may be a view of wildCard itself, as in one call from valid, so it is copied
    // before the assignment.
    wildCard = std::string(newWildCard);
    // Takes the selection away from the input line; otherwise showEntry would leave the typed text
    // there when the first entry is focused.
    fileList->select();
    readDirectory();
}

void TFileDialog::reportError(const std::string& text) {
    messageBox(text, mfError | mfOKButton);
}

bool TFileDialog::valid(std::uint16_t command) {
    if (command == cmValid || command == cmCancel || command == cmFileClear) {
        return true;
    }
    if (!TDialog::valid(command)) {
        return false;
    }
    // Closing the dialog or quitting the program chooses no file.
    if (command == cmClose || command == cmQuit) {
        return true;
    }
    // In /home/u with wildCard "*.ELM", typing "*.txt" lists /home/u again, ".." lists /home, and
    // "notes" is accepted as /home/u/notes.ELM. The file itself need not exist.
    const std::string name = getFileName();
    if (name.empty()) {
        reportError("Invalid file name.");
        return false;
    }
    if (isWild(fileNamePart(name))) {
        changeTo(withoutTrailingSlash(directoryPart(name)), fileNamePart(name));
        return false;
    }
    if (isDirectoryPath(name)) {
        changeTo(name, wildCard);
        return false;
    }
    if (validFileName(name)) {
        return true;
    }
    reportError("Invalid file name.");
    return false;
}

std::string TFileDialog::getFileName() const {
    return completeFileName(directory, fileName != nullptr ? fileName->text() : "", wildCard);
}

void TFileDialog::getFileName(char* buffer, std::size_t capacity) const {
    if (capacity == 0) {
        return;
    }
    const std::string name = getFileName();
    // A name that is too long is dropped whole, since a cut path would name another file: "/a/b"
    // needs a capacity of 5, and with 4 the buffer gets only the zero.
    const std::size_t n = name.size() < capacity ? name.size() : 0;
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
}

void TFileDialog::shutDown() {
    // These only point at views handed over to the group. They are cleared before the base class
    // takes the views down, and getFileName treats a null fileName as empty text.
    fileName = nullptr;
    fileList = nullptr;
    infoPane_ = nullptr;
    TDialog::shutDown();
}
