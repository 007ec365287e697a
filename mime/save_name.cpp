#include "mime/save_name.h"

#include "mime/printable_text.h"

namespace {

// What a directory holds as one name.
constexpr std::size_t longestName = 255;

// The part after the last separator; '\\' counts too, as names from other systems use it.
std::string_view lastComponent(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

} // namespace

std::string SaveName::offered(std::string_view name, std::int32_t number) {
    const std::string_view last = lastComponent(name);
    std::string result;
    std::string_view rest = last;
    while (!rest.empty()) {
        char32_t code = 0;
        int length = PrintableText::sequenceAt(rest, code);
        // A byte that is no UTF-8 is replaced like a control: the name is shown as text.
        const bool control = length == 0 || code < 0x20 || (code >= 0x7F && code <= 0x9F);
        const std::size_t taken = length == 0 ? 1 : static_cast<std::size_t>(length);
        const std::size_t added = control ? 1 : taken;
        if (result.size() + added > longestName) {
            break;
        }
        if (control || code == '/') {
            result += '_';
        } else {
            result.append(rest.data(), taken);
        }
        rest.remove_prefix(taken);
    }
    if (!result.empty() && (result[0] == '.' || result[0] == '-')) {
        result[0] = '_';
    }
    return result.empty() ? "part" + std::to_string(number) : result;
}
