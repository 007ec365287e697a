/*
 * Turns text in a declared character set into printable UTF-8. known() and append() start alike:
 * canonicalName() folds the name and classify() sorts it into a kind. UTF-8, ASCII and
 * windows-1252 text is decoded right here, while a name of the kind `other` goes to a per-thread
 * cache of iconv descriptors. The iconv path converts into a scratch string first, which then
 * passes through PrintableText::append as UTF-8 text does.
 */
#include "mime/charset_converter.h"

#include "mime/mime_library.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace {

enum class Charset { utf8, ascii, windows1252, other, invalid };

// Longer names, or names with other characters, are no set's name; they never reach iconv.
constexpr std::size_t longestName = 40;

bool nameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
           c == ':' || c == '+' || c == '(' || c == ')';
}

// The name in small letters, or empty when it cannot name a set.
std::string canonicalName(std::string_view charset) {
    if (charset.empty() || charset.size() > longestName) {
        return {};
    }
    std::string name(charset);
    for (char& c : name) {
        // Plain ASCII arithmetic, so the result does not depend on the locale: "UTF-8" becomes
        // "utf-8". One character outside the accepted ones, such as the '*' in "utf-8*en", empties
        // the whole name.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (!nameCharacter(c)) {
            return {};
        }
    }
    return name;
}

// Expects a name from canonicalName(): the comparisons are exact and in small letters. An empty
// name is `invalid`, which keeps it away from the cache, whose unused entries have empty names.
Charset classify(const std::string& name) {
    if (name.empty()) {
        return Charset::invalid;
    }
    if (name == "utf-8" || name == "utf8") {
        return Charset::utf8;
    }
    if (name == "us-ascii" || name == "ascii" || name == "ansi_x3.4-1968") {
        return Charset::ascii;
    }
    if (name == "iso-8859-1" || name == "iso8859-1" || name == "iso_8859-1" || name == "latin1" ||
        name == "l1" || name == "windows-1252" || name == "cp1252" || name == "x-cp1252") {
        return Charset::windows1252;
    }
    return Charset::other;
}

// windows-1252's letters at 0x80-0x9F; 0 where it has none (the five unassigned bytes).
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Copies runs of ASCII whole and translates the bytes from 0x80 up one at a time; `start` is the
// first byte not yet written. For "caf", 0xE9, "!" the run "caf" is appended at the 0xE9, then
// U+00E9, and the "!" after the loop.
void appendWindows1252(std::string& out, std::string_view bytes, PrintableText::Spacing spacing) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            continue;
        }
        PrintableText::append(out, bytes.substr(start, i - start), PrintableText::Invalid::replace,
                              spacing);
        // From 0xA0 up the byte is its own code point; below that the table decides: 0x80 gives
        // U+20AC, and 0x81 gives 0 and so the replacement.
        char32_t code = byte >= 0xA0 ? byte : windows1252High[byte - 0x80];
        if (code == 0) {
            out += PrintableText::replacement;
        } else {
            PrintableText::appendCode(out, code);
        }
        start = i + 1;
    }
    PrintableText::append(out, bytes.substr(start), PrintableText::Invalid::replace, spacing);
}

bool validUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        char32_t code = 0;
        int length = PrintableText::sequenceAt(bytes, code);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(length));
    }
    return true;
}

// A few conversion descriptors per thread, by name, so that a mailbox in one set does not
// open one for every value. Closed when the thread ends.
class IconvCache {
public:
    ~IconvCache() {
        for (Entry& entry : entries_) {
            if (entry.open()) {
                g_mime_iconv_close(entry.descriptor);
            }
        }
    }

    // The descriptor from the named set to UTF-8, or null when there is none.
    iconv_t* find(const std::string& name) {
        // A set that could not be opened keeps its entry too, so asking again costs no second
        // attempt while the entry lasts.
        for (Entry& entry : entries_) {
            if (entry.name == name) {
                return entry.open() ? &entry.descriptor : nullptr;
            }
        }
        // Entries are replaced in turn, the ninth new name taking the first one's place. A pointer
        // returned earlier for that entry then refers to another set's descriptor, so a caller
        // uses it before the next find().
        Entry& entry = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        if (entry.open()) {
            g_mime_iconv_close(entry.descriptor);
        }
        MimeLibrary::initialise();
        entry.name = name;
        entry.descriptor = g_mime_iconv_open("UTF-8", name.c_str());
        return entry.open() ? &entry.descriptor : nullptr;
    }

private:
    struct Entry {
        std::string name;
        iconv_t descriptor = reinterpret_cast<iconv_t>(-1);
        bool open() const { return descriptor != reinterpret_cast<iconv_t>(-1); }
    };

    std::array<Entry, 8> entries_;
    std::size_t next_ = 0;
};

IconvCache& iconvCache() {
    thread_local IconvCache cache;
    return cache;
}

// Converts with iconv; a byte it cannot read becomes U+FFFD, and the conversion goes on.
void convert(iconv_t descriptor, std::string_view bytes, std::string& utf8) {
    // The descriptor comes from the cache and may carry the shift state of the text before; this
    // call puts it back to the start.
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    // A first guess at the size; E2BIG below doubles it when it falls short. Ten bytes begin with
    // room for 36.
    utf8.resize(bytes.size() * 2 + 16);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t used = 0;
    while (true) {
        // Taken anew on each pass, since a resize may have moved the string's memory.
        char* out = utf8.data() + used;
        std::size_t outLeft = utf8.size() - used;
        std::size_t result = inLeft > 0 ? iconv(descriptor, &in, &inLeft, &out, &outLeft)
                                        : iconv(descriptor, nullptr, nullptr, &out, &outLeft);
        const int error = errno;
        used = static_cast<std::size_t>(out - utf8.data());
        if (result != static_cast<std::size_t>(-1)) {
            if (inLeft == 0 && in != nullptr) {
                in = nullptr; // one more call flushes a shift state
                continue;
            }
            break;
        }
        if (error == E2BIG) {
            utf8.resize(utf8.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: a byte that is no character, or a character cut at the end.
        utf8.resize(std::max(utf8.size(), used + 16));
        utf8.replace(used, PrintableText::replacement.size(), PrintableText::replacement);
        used += PrintableText::replacement.size();
        // One byte is given up, not the rest of the text, and the reset lets the next one be read
        // from the initial state.
        ++in;
        --inLeft;
        iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    }
    utf8.resize(used);
}

} // namespace

bool CharsetConverter::known(std::string_view charset) {
    const std::string name = canonicalName(charset);
    Charset kind = classify(name);
    // For another set this opens the descriptor, which a following append() on the same thread
    // finds in the cache.
    return kind == Charset::other ? iconvCache().find(name) != nullptr : kind != Charset::invalid;
}

bool CharsetConverter::append(std::string& out, std::string_view charset, std::string_view bytes,
                              PrintableText::Spacing spacing) {
    const std::string name = canonicalName(charset);
    switch (classify(name)) {
    case Charset::utf8:
        PrintableText::append(out, bytes, PrintableText::Invalid::replace, spacing);
        return true;
    case Charset::ascii:
        if (validUtf8(bytes)) {
            PrintableText::append(out, bytes, PrintableText::Invalid::replace, spacing);
        } else {
            appendWindows1252(out, bytes, spacing);
        }
        return true;
    case Charset::windows1252:
        appendWindows1252(out, bytes, spacing);
        return true;
    case Charset::invalid:
        return false;
    case Charset::other:
        break;
    }
    iconv_t* descriptor = iconvCache().find(name);
    if (descriptor == nullptr) {
        return false;
    }
    // Kept between calls for its memory; convert() sets its whole content and length anew.
    thread_local std::string utf8;
    convert(*descriptor, bytes, utf8);
    PrintableText::append(out, utf8, PrintableText::Invalid::replace, spacing);
    return true;
}
