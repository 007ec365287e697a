#pragma once

#include <string>
#include <string_view>

// Stands for the MIME library's decoder of encoded words in the mailbox tests: each
// "=?text?=" becomes the text in capitals; a value whose word is "=?keep?=" holds none that it
// can decode. Safe to call from several threads at once.
bool capitalWords(std::string_view value, std::string& decoded);
