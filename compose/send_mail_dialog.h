#pragma once

#include "tv/dialog.h"

class TInputLine;

// The Send mail dialog: the To and Subject fields with their labels, OK (the default) and
// Cancel, in that Tab order, centred; the To field has the focus.
class TSendMailDialog : public TDialog {
public:
    // In characters, whatever their bytes.
    static constexpr int toCapacity = 57;
    static constexpr int subjectCapacity = 59;
    // A Subject preset is cut to this many characters; a To preset keeps its first 57.
    static constexpr int presetCapacity = 58;

    // Each preset may be null (an empty field).
    TSendMailDialog(const char* presetTo, const char* presetSubject);

    TInputLine* toField = nullptr;
    TInputLine* subjectField = nullptr;
};
