#pragma once

// The cells a Unicode character takes on screen: 0 when it is not printable (a control, a
// format character such as a bidirectional override, a zero-width or combining character, a
// surrogate or an unassigned code point), 2 for a wide one (CJK), else 1. The table is our
// own, generated from the Unicode data, so that every machine measures text alike.
int charWidth(char32_t c);
