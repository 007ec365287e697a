#pragma once

#include <optional>
#include <string>

class TGroup;

// What the Send mail dialog gave.
struct MailAddressing {
    // The recipients as the script line names them, separated by blanks.
    std::string addresses;
    std::string subject;
    // Whether the subject is other than the one the field showed at first.
    bool subjectChanged = false;
};

// Runs the Send mail dialog modally in the owner (the application) with the presets (each may
// be null) until its recipients (several separated by commas) resolve and are valid: an
// invalid one is told and the dialog comes back with what was typed, the To text selected.
// Nothing when the dialog was left another way than by OK.
std::optional<MailAddressing> askForAddressing(TGroup& owner, const char* presetTo,
                                               const char* presetSubject);

// The Send mail command: asks for the recipients and a subject, creates the next outgoing file
// with its first lines and hands it to the editor and the distribution script. Presets may be
// null.
void sendMail(TGroup& owner, const char* presetTo = nullptr, const char* presetSubject = nullptr);
