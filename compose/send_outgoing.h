#pragma once

#include <string>

class TGroup;

// Send in the Outgoing mail window: a message kept in the send directory that distrib.x does
// not name is sent now. The Send mail dialog comes up with To empty and the file's subject
// (its recipients checked as typed); a subject changed there replaces the file's subject line;
// the editor runs on the file and it is queued as a new message is, only the date of its
// trailer renewed. An editor that changes nothing asks whether to send it anyway, and No
// leaves the file as it was. A file that distrib.x names, also one named meanwhile by another
// copy of the program, is the transport's and is left alone.
void sendOutgoingFile(TGroup& owner, const std::string& fileName);
