#pragma once

#include <optional>
#include <string>
#include <string_view>

// Turns a recipient text into one bare address: an alias name's address verbatim, else the
// address around the text's first "@" without display name, angle brackets or quotes.
// Nothing when text is null or holds no usable address.
std::optional<std::string> resolveAddress(const char* text);
// The same as a view into the text or the alias table, valid as long as both are.
std::optional<std::string_view> resolvedAddressIn(const char* text);
