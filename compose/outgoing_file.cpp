/*
 * Chooses names for outgoing files and creates them. A name is MAILS followed by a dot and three
 * digits, taken from a counter that the whole process shares. A search advances the counter until
 * a file is created, a creation fails for another reason than a taken name, or the tries run out.
 * The counter keeps its place between calls, so the next search goes on after the last name tried.
 */
#include "compose/outgoing_file.h"

#include "base/settings.h"
#include "compose/send_directory.h"

#include <algorithm>
#include <cerrno>

OutgoingCounter::OutgoingCounter(int lastTried) {
    // Each step isolates one digit: 427 gives '4', '2' and '7'.
    extension_[1] = static_cast<char>('0' + lastTried / 100 % 10);
    extension_[2] = static_cast<char>('0' + lastTried / 10 % 10);
    extension_[3] = static_cast<char>('0' + lastTried % 10);
}

void OutgoingCounter::advance() {
    // Counting up from the last digit; when all three wrap round to 000, once more, so that
    // 999 is followed by 001.
    do {
        // From .129, the 9 becomes 0 and carries, then the 2 becomes 3 and the loop stops at .130.
        for (std::size_t digit = 3; digit >= 1; --digit) {
            if (extension_[digit] != '9') {
                ++extension_[digit];
                break;
            }
            extension_[digit] = '0';
        }
    } while (extension_ == ".000");
}

OutgoingCounter& outgoingCounter() {
    static OutgoingCounter counter;
    return counter;
}

std::unique_ptr<TextFile> openOutgoingFile(std::string& name, OutgoingFailure* failure) {
    auto fail = [failure](OutgoingFailure why) {
        if (failure != nullptr)
            *failure = why;
        return nullptr;
    };
    name.clear();
    const SendDirectory directory;
    if (!directory.writable())
        return fail(OutgoingFailure::sendDirectory);
    OutgoingCounter& counter = outgoingCounter();
    for (int triesLeft = outgoingFileTries; triesLeft > 0; --triesLeft) {
        counter.advance();
        name = std::string(settings.MAILS) + counter.extension();
        if (auto file = TextFile::adopt(directory.createNew(name)))
            return file;
        // Only a name that is taken lets the next one have a chance.
        if (errno != EEXIST)
            return fail(OutgoingFailure::sendDirectory);
    }
    return fail(OutgoingFailure::allTaken);
}

bool isOutgoingFileName(std::string_view name) {
    const std::string_view mails = settings.MAILS;
    constexpr std::size_t extensionLength = 4;
    // The size is compared first, so that the dot's position and the three digits after it exist.
    if (name.size() != mails.size() + extensionLength || name.substr(0, mails.size()) != mails ||
        name[mails.size()] != '.')
        return false;
    const std::string_view digits = name.substr(mails.size() + 1);
    // 000 passes as well, although advance() never stops on it.
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}
