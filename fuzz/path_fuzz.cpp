// libFuzzer target: any directory and typed text through the file dialog's path completion.
// The result is empty (too long) or an absolute path without empty, "." or ".." parts in its
// directory, below PATH_MAX, and ends in the wildcard when a directory was typed.

#include "fuzz_check.h"
#include "tv/file_path.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 5> wildcards = {"*.ELM", "*.TXT", "*.*", "*", "?A?.T*"};

// Checks only the parts that have a slash behind them: in "/a/../b" it tests "a" and "..", but not
// "b". A caller that wants the last part tested too must append a slash.
void requireClean(std::string_view path, const char* what) {
    require(!path.empty() && path.front() == '/', what);
    require(path.find("//") == std::string_view::npos, what);
    std::size_t start = 1;
    while (start < path.size()) {
        const std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            break;
        }
        const std::string_view part = path.substr(start, slash - start);
        require(part != "." && part != "..", what);
        start = slash + 1;
    }
}

// The result is a view into the argument, so that text must outlive it. Text of blanks only
// returns early, because the subtraction below needs a real position: for "  a\t" both ends are 2
// and the length is 1.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string_view wildcard =
        wildcards[input.ConsumeIntegralInRange<std::size_t>(0, wildcards.size() - 1)];
    // The leading slash keeps the directory absolute, and the 64 extra bytes let it grow past
    // PATH_MAX to reach the too-long case.
    const std::string directory = "/" + input.ConsumeRandomLengthString(PATH_MAX + 64);
    const std::string typed = input.ConsumeRemainingBytesAsString();

    const std::string expanded = expandPath(directory, typed);
    // The added slash puts the last part under the check as well. The root is passed as it is,
    // since "//" would fail.
    requireClean(expanded == "/" ? expanded : expanded + "/",
                 "expandPath gives a clean absolute path");
    require(expanded == "/" || expanded.back() != '/', "expandPath has no trailing slash");
    require(expandPath("/", expanded) == expanded, "an expanded path expands to itself");

    const std::string full = completeFileName(directory, typed, wildcard);
    if (full.empty()) {
        return 0;
    }
    // Strictly less, which leaves room for the terminating NUL within PATH_MAX.
    require(full.size() < PATH_MAX, "completed names fit PATH_MAX");
    requireClean(full, "completed names are clean");
    const std::string_view text = trimmed(typed);
    if (text.empty() || text.back() == '/') {
        // The size is compared first so that the start of substr can't wrap below zero.
        require(full.size() > wildcard.size() &&
                    full.substr(full.size() - wildcard.size()) == wildcard,
                "a directory gets the whole wildcard");
    }
    return 0;
}
