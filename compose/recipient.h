#pragma once

#include <optional>
#include <string>
#include <string_view>

// True when an address may go into the distribution script, which the transport runs as a
// shell script: every byte one of A-Z a-z 0-9 . _ - + = @ % ! : / and no '-' in front (the
// transport's mail program would take it for an option).
bool isSafeAddress(std::string_view address);

// The address to send to for a recipient text (a typed To text or a header value): what
// resolveAddress gives, when that came from the alias table (the user's own configuration,
// used verbatim) or passes isSafeAddress. Nothing otherwise; the caller says "Invalid address.".
std::optional<std::string> resolveRecipient(const char* text);
