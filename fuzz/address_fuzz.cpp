// libFuzzer target: any text as a recipient. resolveAddress must give an alias's address
// verbatim, or the one address around the text's first '@', or nothing; resolveRecipient must
// give the same, but only an alias's address or one that is safe in the distribution script.

#include "base/address.h"
#include "base/alias_table.h"
#include "compose/recipient.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t npos = std::string_view::npos;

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

constexpr std::string_view lettersAndDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The rule of the distribution script: local@domain, one '@', each part of its own bytes and
// not beginning with the ones the transport's mail would misread.
bool safeByRule(std::string_view address) {
    if (std::count(address.begin(), address.end(), '@') != 1)
        return false;
    const std::size_t at = address.find('@');
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    const std::string localBytes = std::string(lettersAndDigits) + "._-+=%!";
    const std::string domainBytes = std::string(lettersAndDigits) + ".-";
    return !local.empty() && !domain.empty() && local.find_first_not_of(localBytes) == npos &&
           domain.find_first_not_of(domainBytes) == npos && local[0] != '-' && local[0] != '+' &&
           local[0] != '.' && domain[0] != '-' && domain[0] != '.';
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
    const std::optional<std::string> recipient = resolveRecipient(text);
    require(isSafeAddress(owned) == safeByRule(owned), "isSafeAddress follows the rule");
    if (const char* alias = findAlias(text)) {
        require(address && *address == alias, "an alias name gives its address verbatim");
        require(recipient && *recipient == alias, "an alias is a recipient verbatim");
        return 0;
    }
    if (address) {
        requireAddressOf(std::string_view(text, std::strlen(text)), *address);
        require(recipient.has_value() == safeByRule(*address),
                "an address is a recipient exactly when it is safe");
        require(!recipient || *recipient == *address, "a recipient is the address itself");
    } else {
        require(!recipient, "no address, no recipient");
    }
    return 0;
}
