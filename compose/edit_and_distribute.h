#pragma once

#include "compose/file_digest.h"

#include <optional>
#include <string>

// The last step of every composition, after the outgoing file was written and closed: runs the
// editor on it with the screen handed over, appends the signature and the dated trailer, and
// unless the editor failed and the user declines (or the file is gone for good) appends the
// line "mail " + addresses + " <" + fileName to distrib.x, asking whether to try again while
// that cannot be written. fileName is the outgoing file's name without its directory. When the
// editor ends well and the file still holds exactly what the program wrote (`written`), the
// user is asked whether to send it anyway; No removes the file.
void editAndDistribute(const std::string& addresses, const std::string& fileName,
                       const std::optional<FileDigest>& written = std::nullopt);
