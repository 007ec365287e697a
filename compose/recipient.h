#pragma once

#include <optional>
#include <string>
#include <string_view>

// True when an address may go into the distribution script, which the transport runs as a
// shell script: local@domain with exactly one '@', the local part of A-Z a-z 0-9 . _ - + = % !
// not beginning with '-', '+' or '.' (mail would take the first for an option, the second for
// a folder), the domain of A-Z a-z 0-9 . - not beginning with '-' or '.'. Nothing else, so no
// '/' or ':', with which mail would write the message into a file.
bool isSafeAddress(std::string_view address);

// The address to send to for a recipient text (a typed To text or a header value): what
// resolveAddress gives, when that came from the alias table (the user's own configuration,
// used verbatim) or passes isSafeAddress. Nothing otherwise; the caller says "Invalid address.".
std::optional<std::string> resolveRecipient(const char* text);
