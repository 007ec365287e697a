#include "mailbox/message_order.h"

#include "mailbox/message_info.h"

#include <algorithm>
#include <string_view>

namespace {

unsigned char folded(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

std::string_view viewOf(const std::optional<std::string>& text) {
    return text ? std::string_view(*text) : std::string_view();
}

} // namespace

int compareFoldedTexts(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    std::string_view x = viewOf(a);
    std::string_view y = viewOf(b);
    std::size_t common = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < common; ++i) {
        unsigned char p = folded(x[i]);
        unsigned char q = folded(y[i]);
        if (p != q) {
            return p < q ? -1 : 1;
        }
    }
    if (x.size() == y.size()) {
        return 0;
    }
    return x.size() < y.size() ? -1 : 1;
}

int compareMessages(const MessageInfo& a, const MessageInfo& b) {
    if (a.urgent != b.urgent) {
        return a.urgent ? -1 : 1;
    }
    if (int c = compareFoldedTexts(a.sender, b.sender); c != 0) {
        return c;
    }
    if (int c = compareFoldedTexts(a.subject, b.subject); c != 0) {
        return c;
    }
    if (dateBefore(a.date, b.date)) {
        return -1;
    }
    if (dateBefore(b.date, a.date)) {
        return 1;
    }
    if (int c = compareFoldedTexts(a.from, b.from); c != 0) {
        return c;
    }
    if (a.headerOffset != b.headerOffset) {
        return a.headerOffset < b.headerOffset ? -1 : 1;
    }
    return 0;
}
