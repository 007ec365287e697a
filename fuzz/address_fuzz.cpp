// libFuzzer target: any text as a recipient. resolveAddress must give an alias's address
// verbatim, or the one address around the text's first '@', or nothing.

#include "compose/address.h"
#include "compose/alias_table.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool separator(char c) {
    return c == ' ' || c == '\t' || c == '<' || c == '>' || c == '"';
}

void requireAddressOf(std::string_view text, const std::string& address) {
    const std::size_t at = text.find('@');
    require(at != std::string_view::npos, "an address needs an '@' in the text");
    const std::size_t start = text.find(address);
    require(start != std::string_view::npos, "the address is taken from the text");
    const std::size_t end = start + address.size();
    require(start < at && at + 1 < end, "the address holds the first '@' inside");
    require(address.find_first_of(std::string_view(" \t\"", 3)) == std::string::npos,
            "no blank, tab or quote in an address");
    require(start == 0 || separator(text[start - 1]), "the address starts at a separator");
    require(end == text.size() || separator(text[end]), "the address ends at a separator");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    addAlias("Sample", "someone@example.com");
    addAlias("bob ", "no at sign; and more");
    addAlias("", "empty@name");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string owned(reinterpret_cast<const char*>(data), size);
    const char* text = owned.c_str();
    const std::optional<std::string> address = resolveAddress(text);
    if (const char* alias = findAlias(text)) {
        require(address && *address == alias, "an alias name gives its address verbatim");
        return 0;
    }
    if (address) {
        requireAddressOf(std::string_view(text, std::strlen(text)), *address);
    }
    return 0;
}
