/*
 * Lays out the dialog and fills its two fields from the presets. The texts are cut by whole
 * characters before they reach the fields.
 */
#include "compose/send_mail_dialog.h"

#include "tv/button.h"
#include "tv/cell_text.h"
#include "tv/commands.h"
#include "tv/input_line.h"
#include "tv/label.h"

#include <string_view>

namespace {

// The preset cut to `capacity` characters, never inside one.
std::string_view presetText(const char* preset, int capacity) {
    if (preset == nullptr)
        return {};
    const std::string_view text(preset);
    std::size_t kept = 0;
    // Counts characters but adds up their bytes: with a capacity of 2, characters of 1, 3 and 1
    // bytes keep the first 4 bytes.
    for (int characters = 0; kept < text.size() && characters < capacity; ++characters)
        kept += static_cast<std::size_t>(shownCharAt(text, kept).length);
    return text.substr(0, kept);
}

} // namespace

TSendMailDialog::TSendMailDialog(const char* presetTo, const char* presetSubject)
    : TDialog(TRect(0, 0, 70, 10), "Send mail") {
    options |= ofCentered;
    toField = new TInputLine(TRect(10, 2, 68, 3), toCapacity + 1);
    toField->setCharacterLimit(toCapacity);
    insert(toField);
    insert(new TLabel(TRect(1, 2, 10, 3), "~T~o:", toField));
    subjectField = new TInputLine(TRect(10, 4, 68, 5), subjectCapacity + 1);
    subjectField->setCharacterLimit(subjectCapacity);
    insert(subjectField);
    insert(new TLabel(TRect(1, 4, 10, 5), "~S~ubject:", subjectField));
    insert(new TButton(TRect(20, 7, 30, 9), "~O~K", cmOK, bfDefault));
    insert(new TButton(TRect(40, 7, 50, 9), "Cancel", cmCancel, bfNormal));
    toField->setText(presetText(presetTo, toCapacity));
    // The field takes 59 characters and the preset at most 58, so a full preset leaves room to
    // type one more.
    subjectField->setText(presetText(presetSubject, presetCapacity));
    // Comes after all the inserts, so that the focus does not depend on which control was inserted
    // last.
    toField->select();
}
