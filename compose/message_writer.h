#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

class TMessagesCollection;
struct BodyLine;

// Write message `index` of an opened mailbox as text into an open stream, loading what they
// read; they leave the stream open and do not check it. Line ends are '\n' (a TextFile turns
// them into CR LF). A line that cannot be loaded for want of memory is written as
// "--- out of memory ---". Given `body`, they write its lines instead of the body lines of the
// file: the decoded text of a MIME message, as the message window shows it.

// The full header lines in their stored order, one empty line, the body lines, one empty line.
void writeMessagePlain(TMessagesCollection& collection, std::int32_t index, std::ostream& out,
                       const std::vector<BodyLine>* body = nullptr);

// An empty line, "On " + the date text when there is one, the author (or "You") + " wrote:",
// an empty line, then every body line quoted with "> " at 72 cells. The date and the author
// carry no control character (headerTextForFile); the body lines keep their bytes.
void writeMessageQuoted(TMessagesCollection& collection, std::int32_t index, std::ostream& out,
                        const std::vector<BodyLine>* body = nullptr);
