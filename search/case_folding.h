#pragma once

#include <vector>

// Unicode's simple case folding (one character to one character, the same in every locale),
// from our own table search/case_folding.cpp, which tools/generate_case_folding.py writes.

// The character that c folds to; c itself when it has no folding.
char32_t foldedCase(char32_t c);

// Every character that folds as c does, its folding first: for 'k' that is 'k', 'K' and the
// Kelvin sign.
std::vector<char32_t> caseVariants(char32_t c);
