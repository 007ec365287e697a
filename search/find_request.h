#pragma once

#include <string>

// What Find looks for and where: the text, in which of a message's places, and whether letter
// case counts.
struct FindRequest {
    std::string text;
    bool sendersAndFrom = true; // the Sender: address and the From: value
    bool subject = true;
    bool body = false;
    bool caseSensitive = false;

    bool inHeader() const { return sendersAndFrom || subject; }
};
