#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

// Small operations on zero-terminated 8-bit texts. Byte by byte, case-sensitive, no locale;
// they work in place or in caller-supplied buffers, allocate nothing and never fail.

// True when keyword is a prefix of text (an empty keyword is a prefix of every text; a null
// text counts as empty, a null keyword matches nothing).
bool hasPrefix(const char* text, const char* keyword);

// True when lowerCaseKeyword, written in small letters, is a prefix of text whose letters A-Z
// may stand in capitals: how the names of mail's header fields compare. Other bytes compare
// as they are, whatever the locale.
bool hasPrefixIgnoringCase(std::string_view text, std::string_view lowerCaseKeyword);

// Index of the first keyword in list order that is a prefix of text, or -1.
// Callers that need a longer keyword recognised put it before its prefixes. A null entry
// ends the list.
int keywordIndexOf(const char* text, std::initializer_list<const char*> keywords);

// Appends to the text in buffer a piece of exactly width characters: text (null counts as
// empty) cut to width or padded with blanks. Never writes past bufferSize - 1 characters and
// always terminates (a bufferSize of 0 leaves the buffer alone).
void padAppend(char* buffer, const char* text, int width, std::size_t bufferSize);

// The first character of text that is neither a blank nor a tab.
const char* skipBlanks(const char* text);

// Removes trailing blanks, tabs and carriage returns.
void trimRight(char* text);

// Change only the letters A-Z and a-z; every other byte stays.
void strLower(char* text);
void strUpper(char* text);
