#pragma once

#include <string>

// The last step of every composition, after the outgoing file was written and closed: runs the
// editor on it with the screen handed over, appends the signature and the dated trailer, and
// unless the editor failed and the user declines (or the file is gone for good) appends the
// line "mail " + address + " <" + fileName to distrib.x, asking whether to try again while that
// cannot be written. fileName is the outgoing file's name without its directory.
void editAndDistribute(const std::string& address, const std::string& fileName);
