/*
 * Looks the whole text up as an alias first and only then searches it for an address;
 * resolveAddress copies the view that resolvedAddressIn finds.
 */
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
    if (std::optional<std::string_view> address = resolvedAddressIn(text))
        return std::string(*address);
    return std::nullopt;
}

std::optional<std::string_view> resolvedAddressIn(const char* text) {
    if (text == nullptr)
        return std::nullopt;
    if (const char* address = findAlias(text))
        return std::string_view(address);
    const char* at = std::strchr(text, '@');
    if (at == nullptr)
        return std::nullopt;
    // In "Ann <a@b>" start stops after "<" and end on "b", giving "a@b".
    const char* start = at;
    while (start > text && !endsAddressOnTheLeft(start[-1]))
        --start;
    const char* end = at;
    while (end[1] != '\0' && !endsAddressOnTheRight(end[1]))
        ++end;
    // "@b" and "a@" lack one side and give nothing.
    if (start == at || end == at)
        return std::nullopt;
    return std::string_view(start, static_cast<std::size_t>(end + 1 - start));
}
