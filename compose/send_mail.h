#pragma once

class TGroup;

// The Send mail command: asks for a recipient and a subject, resolves the recipient, creates
// the next outgoing file with its first lines and hands it to the editor and the distribution
// script. The owner (the application) runs the dialog modally. Presets may be null.
void sendMail(TGroup& owner, const char* presetTo = nullptr, const char* presetSubject = nullptr);
