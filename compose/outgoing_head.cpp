/*
 * Writes the opening lines of an outgoing message straight into the caller's stream, taking the
 * note from the global settings.
 */
#include "compose/outgoing_head.h"

#include "base/settings.h"

void writeOutgoingHead(std::ostream& out, std::string_view subject) {
    out << subjectLinePrefix << subject << "\n\n";
    if (settings.MULTIUSER)
        out << "Note: This e-mail address is used by more people.\nThis mail is by "
            << settings.USER << "\n\n";
}
