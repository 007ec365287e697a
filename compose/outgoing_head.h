#pragma once

#include <ostream>
#include <string_view>

// What the first line of an outgoing file begins with.
constexpr std::string_view subjectLinePrefix = "Subject: ";

// The first lines of every outgoing file: "Subject: " + subject and an empty line, then, when
// MULTIUSER is on, the note that names the writer (USER) and an empty line.
void writeOutgoingHead(std::ostream& out, std::string_view subject);
