#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class SendDirectory;

// What distrib.x says about the files of the send directory: each line "mail RECIPIENTS <NAME"
// names the file NAME, which is then the transport's to send. Lines are read as the transport's
// shell reads them: the name follows the last "<" of the line, blanks around it and the CR of
// the line end left out; a line without "<" names nothing.
class ScriptEntries {
public:
    // The lines of a script's text.
    static ScriptEntries parse(std::string_view text);
    // The script open at fd, read from its start; nothing when it cannot be read.
    static std::optional<ScriptEntries> fromDescriptor(int fd);
    // The directory's script, read without its lock (a line being appended may be seen or
    // not): no entries when there is none, nothing when it is there but cannot be read (a
    // link among the reasons).
    static std::optional<ScriptEntries> read(const SendDirectory& directory);

    bool names(const std::string& fileName) const { return recipients_.count(fileName) != 0; }
    // The recipients of the last line that names the file, as the line gives them; null when
    // no line does.
    const std::string* recipientsOf(const std::string& fileName) const;

private:
    // Lines separated by line feeds.
    void addLines(std::string_view text);
    void addLine(std::string_view line);

    std::unordered_map<std::string, std::string> recipients_;
};
