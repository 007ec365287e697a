#pragma once

#include "compose/file_digest.h"

#include <optional>
#include <string>

// Where the outgoing file that the step works on comes from.
enum class OutgoingOrigin {
    // Written by a composing command just now.
    composed,
    // Kept in the send directory from earlier, not yet named in distrib.x, and sent now.
    kept,
};

// The last step of every composition, after the outgoing file was written and closed: runs the
// editor on it with the screen handed over, appends the signature and the dated trailer, and
// unless the editor failed and the user declines (or the file is gone for good) appends the
// line "mail " + addresses + " <" + fileName to distrib.x, asking whether to try again while
// that cannot be written. fileName is the outgoing file's name without its directory. When the
// editor ends well and the file still holds exactly what it held before (`written`), the user
// is asked whether to send it anyway; No removes a composed file and leaves a kept one as it
// was.
//
// A kept file keeps its trailer with only the date of its last line renewed (one without gets
// the trailer), and is queued only when no line of distrib.x names it yet: both under the
// script's lock, so that two copies of the program never send it twice.
void editAndDistribute(const std::string& addresses, const std::string& fileName,
                       const std::optional<FileDigest>& written = std::nullopt,
                       OutgoingOrigin origin = OutgoingOrigin::composed);
