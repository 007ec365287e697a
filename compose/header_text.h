#pragma once

#include <string>
#include <string_view>

// A text from a message's header as it goes into an outgoing or saved file: C0 controls other
// than tab, DEL, the C1 controls U+0080 to U+009F written as UTF-8 and the bytes 0x80 to 0x9F
// that are no part of a valid UTF-8 sequence each become one blank, so that the header cannot
// add lines (a CR) or terminal sequences to what the transport and the user read. Valid UTF-8
// keeps its bytes.
std::string headerTextForFile(std::string_view text);
