/*
 * Builds the dialog for a new message and fills its fields from presets, which are shortened at a
 * character boundary when too long.
 */
#include "compose/send_mail_dialog.h"

#include "tv/button.h"
#include "tv/commands.h"
#include "tv/input_line.h"
#include "tv/label.h"
#include "tv/platform/utf8.h"

#include <cstring>
#include <string_view>

namespace {

// The preset cut to `capacity` bytes, never inside a UTF-8 sequence.
std::string_view presetText(const char* preset, std::size_t capacity) {
    if (preset == nullptr)
        return {};
    // Looking one byte past the capacity is enough to tell that a preset is too long.
    std::size_t length = strnlen(preset, capacity + 1);
    if (length > capacity) {
        length = capacity;
        // preset[length] is the first byte left out. With capacity 57 and a two-byte character at
        // 56 and 57, the cut moves back to 56.
        while (length > 0 && Utf8::isContinuation(static_cast<unsigned char>(preset[length])))
            --length;
    }
    return {preset, length};
}

} // namespace

TSendMailDialog::TSendMailDialog(const char* presetTo, const char* presetSubject)
    : TDialog(TRect(0, 0, 70, 10), "Send mail") {
    options |= ofCentered;
    toField = new TInputLine(TRect(10, 2, 68, 3), toCapacity + 1);
    // The order of the inserts is the Tab order, and each label needs its field to exist.
    insert(toField);
    insert(new TLabel(TRect(1, 2, 10, 3), "~T~o:", toField));
    subjectField = new TInputLine(TRect(10, 4, 68, 5), subjectCapacity + 1);
    insert(subjectField);
    insert(new TLabel(TRect(1, 4, 10, 5), "~S~ubject:", subjectField));
    insert(new TButton(TRect(20, 7, 30, 9), "~O~K", cmOK, bfDefault));
    insert(new TButton(TRect(40, 7, 50, 9), "Cancel", cmCancel, bfNormal));
    toField->setText(presetText(presetTo, toCapacity));
    subjectField->setText(presetText(presetSubject, presetCapacity));
    toField->select();
}
