#pragma once

#include <string>

// Says that an outgoing file could not be written whole (a full disk or file size limit): an
// error box with the file's full path. The composition ends there and sends nothing; what was
// written stays in the file.
void reportWriteFailure(const std::string& fullPath);
