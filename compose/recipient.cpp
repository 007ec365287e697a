#include "compose/recipient.h"

#include "base/address.h"
#include "base/alias_table.h"

namespace {

bool isSafeAddressByte(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    constexpr std::string_view punctuation = "._-+=@%!:/";
    return punctuation.find(c) != std::string_view::npos;
}

} // namespace

bool isSafeAddress(std::string_view address) {
    if (address.empty() || address.front() == '-')
        return false;
    for (char c : address) {
        if (!isSafeAddressByte(c))
            return false;
    }
    return true;
}

std::optional<std::string> resolveRecipient(const char* text) {
    std::optional<std::string> address = resolveAddress(text);
    if (!address)
        return std::nullopt;
    if (findAlias(text) != nullptr || isSafeAddress(*address))
        return address;
    return std::nullopt;
}
