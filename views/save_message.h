#pragma once

#include <cstdint>

class TMessagesCollection;

enum class SaveForm {
    plain, // Save: the full header, an empty line, the body, an empty line
    quoted // Save quoted: the attribution and the body quoted with "> "
};

// The Save and Save quoted commands of the message window: asks for a text file (*.TXT, ".TXT"
// added to a name typed without extension) and appends message `index` to it in the given form.
void saveMessage(TMessagesCollection& collection, std::int32_t index, SaveForm form);
