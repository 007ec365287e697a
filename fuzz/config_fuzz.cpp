// libFuzzer target: any bytes as the configuration file. Reading must never crash or run past
// a field, and what it fills must keep the settings' limits.

#include "base/configuration.h"
#include "fuzz_check.h"
#include "tests/support/temp_dir.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Static, so that one directory is made at the first use and serves all later inputs of the run.
const TempDir& scratch() {
    static const TempDir directory;
    return directory;
}

template <std::size_t N>
void requireBounded(const char (&field)[N], std::size_t capacity, const char* what) {
    // strnlen stops at N, so a field that lacks its zero byte gives length N and fails the next
    // check instead of being read past its end.
    const std::size_t length = strnlen(field, N);
    require(length < N, what);
    require(length <= capacity, what);
    require(std::memchr(field, '\r', length) == nullptr, what);
}

void requireDirectory(const char* path, const char* what) {
    const std::size_t length = std::strlen(path);
    // The length is tested first, because an empty path has no last character to look at.
    require(length > 0 && path[length - 1] == '/', what);
}

// Each field's bounds are checked before strlen runs on it, as strlen relies on the zero byte that
// requireBounded looks for. Keep that order for MAILS, RECPATH and SENDPATH.
void requireSound(const Settings& s) {
    requireBounded(s.USER, Settings::userCapacity, "USER within its capacity");
    requireBounded(s.MAILS, Settings::mailsCapacity, "MAILS within its capacity");
    // YOURNAME has 8 characters, one more than the 7 allowed from the file, so it is admitted by
    // its text and not by its length.
    require(std::strlen(s.MAILS) <= Settings::mailsFromFileCapacity ||
                std::strcmp(s.MAILS, "YOURNAME") == 0,
            "MAILS from the file cut to 7");
    requireBounded(s.SIGN, Settings::signCapacity, "SIGN within its capacity");
    requireBounded(s.RECPATH, Settings::pathCapacity, "RECPATH within its capacity");
    requireBounded(s.SENDPATH, Settings::pathCapacity, "SENDPATH within its capacity");
    requireBounded(s.EDITOR, Settings::pathCapacity, "EDITOR within its capacity");
    requireBounded(s.EDITORPRE, Settings::argumentsCapacity, "EDITORPRE within its capacity");
    requireBounded(s.EDITORPOST, Settings::argumentsCapacity, "EDITORPOST within its capacity");
    requireDirectory(s.RECPATH, "RECPATH ends in /");
    requireDirectory(s.SENDPATH, "SENDPATH ends in /");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scratch().write("prog.CFG", std::string_view(reinterpret_cast<const char*>(data), size));
    // Made anew for each input, so that no value left by an earlier one can affect the checks.
    Settings settings;
    std::size_t aliases = 0;
    const bool found = loadConfiguration(
        scratch().file("prog"), settings, [&aliases](const char* name, const char* address) {
            const std::size_t nameLength = std::strlen(name);
            const std::size_t addressLength = std::strlen(address);
            // Both come out of one piece of 255 characters, after the keyword and its '='.
            require(nameLength + addressLength <= 255 - 6, "alias texts within their line");
            require(std::strpbrk(name, "\r\n") == nullptr, "alias name without line end");
            require(std::strpbrk(address, "\r\n") == nullptr, "alias address without line end");
            ++aliases;
        });
    require(found, "a readable file is found");
    // An alias needs at least one byte of input, so the size is a loose upper bound; an empty
    // input must give none.
    require(aliases <= size, "no more aliases than lines");
    requireSound(settings);
    return 0;
}
