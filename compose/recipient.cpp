/*
 * Finds the address a recipient text stands for and decides whether it may be used. The lookup
 * comes first; its result then needs either an alias of that text or the character check.
 */
#include "compose/recipient.h"

#include "base/address.h"
#include "base/alias_table.h"

namespace {

// Plain ASCII ranges, so the locale cannot let further letters in.
bool isAsciiLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Not empty, every byte a letter, a digit or one of `punctuation`, and none of `notFirst` in
// front.
bool isMadeOf(std::string_view part, std::string_view punctuation, std::string_view notFirst) {
    // The test for empty must come first: front() needs at least one character.
    if (part.empty() || notFirst.find(part.front()) != std::string_view::npos)
        return false;
    for (char c : part) {
        if (!isAsciiLetterOrDigit(c) && punctuation.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

} // namespace

bool isSafeAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos)
        return false;
    const std::string_view local = address.substr(0, at);
    // Cut at the first '@'; a second one lands in the domain, where it is not among the permitted
    // characters.
    const std::string_view domain = address.substr(at + 1);
    return isMadeOf(local, "._-+=%!", "-+.") && isMadeOf(domain, ".-", "-.");
}

std::optional<std::string> resolveRecipient(const char* text) {
    std::optional<std::string> address = resolveAddress(text);
    if (!address)
        return std::nullopt;
    if (findAlias(text) != nullptr || isSafeAddress(*address))
        return address;
    return std::nullopt;
}
