#pragma once

#include "tv/dialog.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TFileInfoPane;
class TFileList;
class TInputLine;
struct TFileEntry;

// File dialog options
constexpr std::uint16_t fdOKButton = 0x0001;
constexpr std::uint16_t fdOpenButton = 0x0002;
constexpr std::uint16_t fdReplaceButton = 0x0004;
constexpr std::uint16_t fdClearButton = 0x0008;
constexpr std::uint16_t fdHelpButton = 0x0010;
constexpr std::uint16_t fdNoLoadDir = 0x0100;

// The dialog that picks a file: an input line holding the wildcard (with its history list), the
// two-column list of the directory's matching files and subdirectories, an information pane
// and the buttons the options ask for (Open and OK give cmFileOpen, Replace cmFileReplace,
// Clear cmFileClear; Cancel always, Help last when asked for; the first is the default). A
// double click or Space on an entry gives cmOK. A wildcard or a directory typed or chosen is
// entered and listed while the dialog stays open. It starts in the current directory.
class TFileDialog : public TDialog {
public:
    TFileDialog(std::string_view aWildCard, std::string_view aTitle, std::string_view inputName,
                std::uint16_t aOptions, std::uint8_t histId);

    void handleEvent(TEvent& event) override;
    bool valid(std::uint16_t command) override;
    void shutDown() override;

    // The full path of what the input line holds (see completeFileName); empty when it would
    // not fit PATH_MAX. The buffer form writes at most capacity - 1 characters and a zero,
    // and an empty text when the name does not fit.
    std::string getFileName() const;
    void getFileName(char* buffer, std::size_t capacity) const;

    // Lists the dialog's directory again.
    void readDirectory();

    std::string directory; // absolute, no trailing '/' except for the root
    std::string wildCard;
    TInputLine* fileName = nullptr;
    TFileList* fileList = nullptr;

private:
    void addButtons(std::uint16_t aOptions);
    void showEntry(const TFileEntry* entry);
    void changeTo(const std::string& newDirectory, std::string_view newWildCard);
    void reportError(const std::string& text);

    TFileInfoPane* infoPane_ = nullptr;
};
