#pragma once

class MessageInfo;

// Picks the shown and ordered header values out of one header line. headerText is the current
// field (its first line with any continuation lines appended), line the physical line just
// read; both trimmed at the right. Called once per header line, in file order.
void recognizeHeaderField(MessageInfo& info, const char* headerText, const char* line);
