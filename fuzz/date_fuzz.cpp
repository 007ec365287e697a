// libFuzzer target: any bytes as the text of a "Date:" or "Expires:" line. The parser must
// never read past the text, and the date order must stay a strict order.

#include "fuzz_check.h"
#include "mailbox/message_date.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MessageDate whole = parseDate(text);

    // The zero-terminated form reads the same text up to its first NUL.
    const std::string terminated(text);
    const MessageDate fromC = parseDate(terminated.c_str());
    const MessageDate upToNul = parseDate(text.substr(0, std::strlen(terminated.c_str())));
    require(fromC == upToNul, "both forms agree up to the first NUL");

    // Two dates from the two halves: never each before the other, never before itself.
    const MessageDate first = parseDate(text.substr(0, size / 2));
    const MessageDate second = parseDate(text.substr(size / 2));
    require(!(dateBefore(first, second) && dateBefore(second, first)), "order is asymmetric");
    require(!dateBefore(whole, whole), "order is irreflexive");
    require(dateBefore(whole, first) || dateBefore(first, whole) ||
                (whole.yearCode == first.yearCode && whole.month == first.month &&
                 whole.day == first.day && whole.hour == first.hour &&
                 whole.minute == first.minute),
            "dates that are not ordered agree to the minute");
    return 0;
}
