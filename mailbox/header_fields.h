#pragma once

class HeaderValues;

// Picks the shown and ordered header values out of one header line. headerText is the current
// field (its first line with any continuation lines appended), line the physical line just
// read; both trimmed at the right. Called once per header line, in file order.
void recognizeHeaderField(HeaderValues& values, const char* headerText, const char* line);
