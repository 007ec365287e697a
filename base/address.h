#pragma once

#include <optional>
#include <string>

// Turns a recipient text into one bare address: an alias name's address verbatim, else the
// address around the text's first "@" without display name, angle brackets or quotes.
// Nothing when text is null or holds no usable address.
std::optional<std::string> resolveAddress(const char* text);
