#pragma once

#include <string_view>

// File-name patterns as DOS users typed them: '*' stands for any run of characters, '?' for
// one character (a UTF-8 character as shown, tv/cell_text.h), and ASCII letters match without
// regard to case, so "*.ELM" lists inbox.elm too.
// A pattern ending in ".*" also takes names without any dot ("*.*" is every file).
bool wildcardMatch(std::string_view pattern, std::string_view name);

// True when the text holds '*' or '?'.
bool isWild(std::string_view text);

// A byte as names are compared: a-z as A-Z, every other byte as it is.
unsigned char foldCase(unsigned char c);
