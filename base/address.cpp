#include "base/address.h"

#include "base/alias_table.h"

#include <cstring>

namespace {

bool endsAddressOnTheLeft(char c) {
    return c == ' ' || c == '\t' || c == '<' || c == '"';
}

bool endsAddressOnTheRight(char c) {
    return c == ' ' || c == '\t' || c == '>' || c == '"';
}

} // namespace

std::optional<std::string> resolveAddress(const char* text) {
    if (text == nullptr)
        return std::nullopt;
    if (const char* address = findAlias(text))
        return std::string(address);
    const char* at = std::strchr(text, '@');
    if (at == nullptr)
        return std::nullopt;
    const char* start = at;
    while (start > text && !endsAddressOnTheLeft(start[-1]))
        --start;
    const char* end = at;
    while (end[1] != '\0' && !endsAddressOnTheRight(end[1]))
        ++end;
    if (start == at || end == at)
        return std::nullopt;
    return std::string(start, end + 1);
}
