#pragma once

#include "compose/text_file.h"

#include <memory>
#include <string>
#include <string_view>

// The extension of the last outgoing file name tried: a period and three digits. Numbers run
// from 001 to 999 and then start again at 001; 000 is never produced.
class OutgoingCounter {
public:
    // ".000" at first, so that the first name tried ends in ".001".
    OutgoingCounter() = default;
    // lastTried from 0 to 999: the next advance gives the number after it.
    explicit OutgoingCounter(int lastTried);

    void advance();
    const std::string& extension() const { return extension_; }

private:
    std::string extension_ = ".000";
};

// The program's one counter. It lives for the whole run and is stored nowhere, so every run
// starts again from 001; tests put it back with `outgoingCounter() = OutgoingCounter()`.
OutgoingCounter& outgoingCounter();

// Tries at most this many names in one call: each number once.
constexpr int outgoingFileTries = 999;

// Why no outgoing file was created.
enum class OutgoingFailure { allTaken, sendDirectory };

// Creates the next free outgoing file, SENDPATH + MAILS + the counter's next extension, never
// over anything that exists, and gives it open as DOS text; null when none was created: all
// 999 names taken, or a send directory that is missing or cannot be written (which tries no
// further name), told in failure when given. name is set to the file name without its
// directory of the last name tried (empty when none was).
std::unique_ptr<TextFile> openOutgoingFile(std::string& name, OutgoingFailure* failure = nullptr);

// Whether a name in the send directory is one of this user's outgoing files: MAILS, a period
// and three digits, in the letter case in which the files are made.
bool isOutgoingFileName(std::string_view name);
