/*
 * Reads the script into a map from file name to recipients. A text in memory and a descriptor read
 * in pieces both end in the same splitting at line feeds and the same taking apart of each line.
 * Lines are entered in script order and a later one replaces an earlier one for the same name, so
 * that order must be kept.
 */
#include "compose/script_entries.h"

#include "compose/distribution_script.h"
#include "compose/send_directory.h"
#include "compose/whole_file_reader.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

// The CR is among them so that a CR LF line end does not become part of the file name.
constexpr std::string_view blanks = " \t\r";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// What the program writes before the recipients.
constexpr std::string_view mailCommand = "mail ";

} // namespace

ScriptEntries ScriptEntries::parse(std::string_view text) {
    ScriptEntries entries;
    entries.addLines(text);
    return entries;
}

std::optional<ScriptEntries> ScriptEntries::fromDescriptor(int fd) {
    if (fd < 0)
        return std::nullopt;
    ScriptEntries entries;
    std::string pending;
    const bool read = readWholeFile(fd, [&entries, &pending](std::string_view piece) {
        pending.append(piece);
        // Whole lines now; the piece after the last line end waits for the next read.
        const std::size_t lastEnd = pending.rfind('\n');
        if (lastEnd == std::string::npos)
            return;
        // The view points into pending, so the lines must be added before the erase.
        entries.addLines(std::string_view(pending.data(), lastEnd));
        pending.erase(0, lastEnd + 1);
    });
    if (!read)
        return std::nullopt;
    // What is left is a last line without a line feed, or nothing.
    entries.addLines(pending);
    return entries;
}

std::optional<ScriptEntries> ScriptEntries::read(const SendDirectory& directory) {
    const int fd = directory.openForReading(distributionScriptName);
    // errno is looked at straight after the failed open, before another call can change it.
    if (fd < 0)
        return errno == ENOENT ? std::optional<ScriptEntries>(ScriptEntries()) : std::nullopt;
    std::optional<ScriptEntries> entries = fromDescriptor(fd);
    ::close(fd);
    return entries;
}

const std::string* ScriptEntries::recipientsOf(const std::string& fileName) const {
    const auto found = recipients_.find(fileName);
    // The pointer leads into the map, so it is good only as long as this object and its entry are.
    return found != recipients_.end() ? &found->second : nullptr;
}

void ScriptEntries::addLines(std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
        // Without a further line feed, find gives npos and the minimum makes it the end of the
        // text; start then passes the size and the loop ends.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        addLine(text.substr(start, end - start));
        start = end + 1;
    }
}

void ScriptEntries::addLine(std::string_view line) {
    const std::size_t redirection = line.rfind('<');
    if (redirection == std::string_view::npos)
        return;
    const std::string_view name = trimmed(line.substr(redirection + 1));
    if (name.empty())
        return;
    std::string_view recipients = trimmed(line.substr(0, redirection));
    if (recipients.substr(0, mailCommand.size()) == mailCommand)
        recipients = trimmed(recipients.substr(mailCommand.size()));
    recipients_[std::string(name)] = std::string(recipients);
}
