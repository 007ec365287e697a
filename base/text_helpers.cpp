/*
 * Byte-wise helpers for matching keywords and for trimming, padding and changing the case of text.
 * keywordIndexOf builds on hasPrefix and returns the first match, so the caller's list order
 * decides between overlapping keywords. The functions share no state.
 */
#include "base/text_helpers.h"

#include <cstring>

bool hasPrefix(const char* text, const char* keyword) {
    if (keyword == nullptr)
        return false;
    if (text == nullptr)
        text = "";
    // The end of text needs no test of its own: its zero differs from any keyword character still
    // to be matched.
    while (*keyword != '\0' && *text == *keyword) {
        ++text;
        ++keyword;
    }
    return *keyword == '\0';
}

bool hasPrefixIgnoringCase(std::string_view text, std::string_view lowerCaseKeyword) {
    if (text.size() < lowerCaseKeyword.size())
        return false;
    for (std::size_t i = 0; i < lowerCaseKeyword.size(); ++i) {
        // Only text is lowered, so a capital in lowerCaseKeyword can never match.
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerCaseKeyword[i])
            return false;
    }
    return true;
}

int keywordIndexOf(const char* text, std::initializer_list<const char*> keywords) {
    int index = 0;
    for (const char* keyword : keywords) {
        // A null entry ends the list, as it did for the old variadic form.
        if (keyword == nullptr)
            break;
        if (hasPrefix(text, keyword))
            return index;
        ++index;
    }
    return -1;
}

void padAppend(char* buffer, const char* text, int width, std::size_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0)
        return;
    const std::size_t last = bufferSize - 1;
    // Without a terminator in the buffer this yields bufferSize; moving back to last keeps the
    // final zero inside.
    std::size_t i = strnlen(buffer, bufferSize);
    if (i > last)
        i = last;
    if (text == nullptr)
        text = "";
    int appended = 0;
    // With "ab" in a buffer of 6, "xyz" at width 5 gives "abxyz": i reaches last, 5, before any
    // padding.
    while (appended < width && i < last && text[appended] != '\0') {
        buffer[i++] = text[appended];
        ++appended;
    }
    while (appended < width && i < last) {
        buffer[i++] = ' ';
        ++appended;
    }
    buffer[i] = '\0';
}

// Stops at the terminator at the latest; text must not be null.
const char* skipBlanks(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

void trimRight(char* text) {
    if (text == nullptr)
        return;
    std::size_t length = std::strlen(text);
    while (length > 0) {
        const char last = text[length - 1];
        if (last != ' ' && last != '\t' && last != '\r')
            break;
        text[--length] = '\0';
    }
}

void strLower(char* text) {
    if (text == nullptr)
        return;
    for (; *text != '\0'; ++text) {
        if (*text >= 'A' && *text <= 'Z')
            *text = static_cast<char>(*text - 'A' + 'a');
    }
}

void strUpper(char* text) {
    if (text == nullptr)
        return;
    for (; *text != '\0'; ++text) {
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
    }
}
