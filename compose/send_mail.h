#pragma once

class TGroup;

// The Send mail command: asks for the recipients (several separated by commas) and a subject,
// resolves the recipients, creates the next outgoing file with its first lines and hands it to
// the editor and the distribution script. An invalid recipient is told and the dialog comes
// back with what was typed, the To text selected. The owner (the application) runs the dialog
// modally. Presets may be null.
void sendMail(TGroup& owner, const char* presetTo = nullptr, const char* presetSubject = nullptr);
