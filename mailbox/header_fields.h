#pragma once

#include <string_view>

class HeaderValues;

// Picks the shown and ordered header values out of one header line. headerText is the current
// field (its first line with any continuation lines appended), line the physical line just
// read; both trimmed at the right, headerText zero-terminated (the values are read up to the
// zero). Called once per header line, in file order.
void recognizeHeaderField(HeaderValues& values, std::string_view headerText, std::string_view line);
