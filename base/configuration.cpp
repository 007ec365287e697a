/*
 * Reads a program's configuration file into a Settings object, or leaves a sample where none could
 * be read. loadConfiguration locates and opens the file, passes each line through applyLine, which
 * picks the field by keyword, and completes the two directories after the last line. A field
 * without a line keeps the value it had before. readConfiguration does this for the global
 * settings and the alias table; on failure it hands over to offerSample, which works out the
 * location again from the same program path.
 */
#include "base/configuration.h"

#include "base/alias_table.h"
#include "base/config_line_reader.h"
#include "base/configuration_location.h"
#include "base/program_path.h"
#include "base/text_helpers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The values are positions in the list inside keywordOf, so both must keep the same order: kEditor
// is 8 because "EDITOR" is entry 8, counted from 0.
enum Keyword {
    kMultiUser,
    kUser,
    kMails,
    kSign,
    kRecPath,
    kSendPath,
    kEditorPre,
    kEditorPost,
    kEditor,
    kAlias,
};

using Line = ConfigLineReader::Line;

// Matches at the first character and by prefix alone, case-sensitive: "USERNAME=x" counts as USER,
// while a line that begins with a blank or ';' gives -1.
int keywordOf(const char* line) {
    // EDITORPRE and EDITORPOST come before their prefix EDITOR: the longer keyword wins.
    return keywordIndexOf(line, {"MULTIUSER", "USER", "MAILS", "SIGN", "RECPATH", "SENDPATH",
                                 "EDITORPRE", "EDITORPOST", "EDITOR", "ALIAS"});
}

// The text after the first '=' and the blanks that follow it; empty without '='.
const char* valueOf(const char* line) {
    const char* equals = std::strchr(line, '=');
    // Returning the line's terminator instead of null lets callers treat a keyword without '=' as
    // one with an empty value.
    if (equals == nullptr)
        return line + std::strlen(line);
    return skipBlanks(equals + 1);
}

// Copies text into field, cut to at most limit characters (and to the field's size).
template <std::size_t N>
void setField(char (&field)[N], const char* text, std::size_t limit) {
    // One element stays free for the terminating zero, whatever limit the caller passes.
    if (limit > N - 1)
        limit = N - 1;
    const std::size_t length = strnlen(text, limit);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// A value cut at its first ';' and without trailing blanks.
template <std::size_t N>
void setTrimmed(char (&field)[N], const char* value, std::size_t limit) {
    // The order matters: cutting at ';' first exposes the blanks before it to trimRight, and limit
    // comes last so that neither uses up room. "/elm/sent/   ; remark" becomes "/elm/sent/", and a
    // value that is only a remark becomes empty.
    Line text;
    setField(text, value, ConfigLineReader::pieceLength);
    if (char* comment = std::strchr(text, ';'))
        *comment = '\0';
    trimRight(text);
    setField(field, text, limit);
}

// Adds to the text already in SIGN, so repeated lines accumulate, also over several loads into one
// target. Unlike setTrimmed it keeps ';' and trailing blanks.
void appendSignature(Settings& target, const char* value) {
    const std::size_t length = std::strlen(target.SIGN);
    const std::size_t room = Settings::signCapacity - length;
    const std::size_t taken = strnlen(value, room);
    std::memcpy(target.SIGN + length, value, taken);
    std::size_t end = length + taken;
    // The line feed is dropped when the text fills the field. With 790 characters present, a value
    // of 15 is cut to 10 and ends at 800 without one; a value of 9 ends at 799 and still gets it.
    if (end < Settings::signCapacity)
        target.SIGN[end++] = '\n';
    target.SIGN[end] = '\0';
}

// Splits at the second '=' of the line: "ALIAS=Sample=x" gives the name "Sample" and the address
// "x". Without a second '=' the whole rest is the name and the address is empty. Neither part is
// trimmed or cut at ';'.
void handOnAlias(const char* line, const AliasHandler& onAlias) {
    Line name;
    const char* nameStart = valueOf(line);
    const char* nameEnd = std::strchr(nameStart, '=');
    const char* address = "";
    if (nameEnd == nullptr) {
        nameEnd = nameStart + std::strlen(nameStart);
    } else {
        address = skipBlanks(nameEnd + 1);
    }
    const std::size_t length = static_cast<std::size_t>(nameEnd - nameStart);
    // No length check is needed as long as line itself came from a Line buffer, because the name
    // is a piece of it.
    std::memcpy(name, nameStart, length);
    name[length] = '\0';
    // Calling an empty std::function would throw. The handler must copy what it keeps: name dies
    // with this call, and address points into the caller's line buffer.
    if (onAlias)
        onAlias(name, address);
}

void applyLine(const char* line, Settings& target, const AliasHandler& onAlias) {
    const int keyword = keywordOf(line);
    // Blank lines, remarks and unknown keywords end here without effect.
    if (keyword < 0)
        return;
    const char* value = valueOf(line);
    switch (keyword) {
    case kMultiUser:
        // Only a leading '0' switches this off; an empty value counts as on.
        target.MULTIUSER = value[0] != '0';
        break;
    case kUser:
        setTrimmed(target.USER, value, Settings::userCapacity);
        break;
    case kMails:
        setTrimmed(target.MAILS, value, Settings::mailsFromFileCapacity);
        break;
    case kSign:
        appendSignature(target, value);
        break;
    case kRecPath:
        setTrimmed(target.RECPATH, value, Settings::pathCapacity);
        break;
    case kSendPath:
        setTrimmed(target.SENDPATH, value, Settings::pathCapacity);
        break;
    case kEditorPre:
        setTrimmed(target.EDITORPRE, value, Settings::argumentsCapacity);
        break;
    case kEditorPost:
        setTrimmed(target.EDITORPOST, value, Settings::argumentsCapacity);
        break;
    case kEditor:
        setTrimmed(target.EDITOR, value, Settings::pathCapacity);
        break;
    case kAlias:
        // Takes the whole line, since handOnAlias looks for both '=' signs itself.
        handOnAlias(line, onAlias);
        break;
    }
}

// Leaves a directory setting never empty and ending in '/': an empty one becomes the
// configuration's own directory.
template <std::size_t N>
void finishDirectory(char (&field)[N], const std::string& configurationDirectory) {
    // Leaves room for an added '/' and the terminator: a text of N - 2 characters puts the slash
    // at index N - 2 and the zero at N - 1, the last element.
    const std::size_t keep = N - 2;
    field[strnlen(field, keep)] = '\0';
    if (field[0] == '\0') {
        // A program path without any directory names a file in the current one.
        const std::string directory =
            configurationDirectory.empty() ? "./" : configurationDirectory;
        setField(field, directory.c_str(), keep);
    }
    const std::size_t length = std::strlen(field);
    if (length == 0 || field[length - 1] != '/') {
        field[length] = '/';
        field[length + 1] = '\0';
    }
}

// Opens path for reading only when it is a regular file, without ever blocking on a FIFO
// or a device.
int openRegularFile(const std::string& path) {
    struct stat status {};
    // Looking before opening matters because merely opening some devices has side effects. stat
    // follows links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    // Should a FIFO or terminal take the name's place after the first look, O_NONBLOCK keeps the
    // open from waiting for a writer and O_NOCTTY keeps the terminal from becoming the controlling
    // one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // The name may have been replaced between the two looks.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor and has to close it.
    return fd;
}

// The name as it may be shown on the console: control bytes would steer the terminal.
std::string printable(const std::string& text) {
    std::string shown = text;
    for (char& c : shown) {
        // Where plain char is signed, bytes from 0x80 up are negative and would pass as control
        // bytes; the cast keeps UTF-8 names intact.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '?';
    }
    return shown;
}

// write may take only part of the text, so the loop drops what was taken and goes on with the
// rest. An interrupted call is repeated.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, otherwise the loop could spin without progress.
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The SIGN and ALIAS lines carry no ';' remark because their handlers would keep it as part of the
// value.
constexpr char sampleText[] =
    "MULTIUSER=1                   ;0=Only one user \r\n"
    "USER=Anonymous Wrenquill user ;Your name\r\n"
    "MAILS=YOURNAME                ; File name for your mails (without extension)\r\n"
    "SIGN=First Line of your signature\r\n"
    "SIGN=Second Line of your signature\r\n"
    "SIGN=maimal 800 characters CR/LF included\r\n"
    "RECPATH=/elm/received/        ; your received mail directory\r\n"
    "SENDPATH=/elm/sent/           ; your sent mail directory\r\n"
    "EDITOR=/usr/bin/vi            ; full path to your editor\r\n"
    "EDITORPRE=                    ; parameters passed before the edited name\r\n"
    "EDITORPOST=                   ; and after the edited name\r\n"
    "ALIAS=Sample=someone@example.com";

// No configuration: leave a sample in its place and let the user read why the program stops.
void offerSample(const std::string& programPath, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    const ProgramPath parts = ProgramPath::split(programPath);
    const ConfigurationLocation location = ConfigurationLocation::find(parts);
    out << printable(location.file) << " not found.\nCreating a sample.\nEdit it and run "
        << printable(parts.baseName) << " again.\n";
    // Flushed before the attempt so that a failure text on err follows this message.
    out.flush();
    // The directory has to exist before the file can be created in it; the short circuit skips the
    // file when that fails.
    if (!location.makeDirectory() || !writeSampleConfiguration(location.file)) {
        err << "Creating sample configuration failed.";
        err.flush();
    }
    out << "Press Enter.\n";
    out.flush();
    std::string discarded;
    // End of input ends the wait as well as Enter does.
    std::getline(in, discarded);
}

} // namespace

bool loadConfiguration(const std::string& programPath, Settings& target,
                       const AliasHandler& onAlias) {
    const ConfigurationLocation location =
        ConfigurationLocation::find(ProgramPath::split(programPath));
    const int fd = openRegularFile(location.file);
    // Nothing has touched target up to here, which is what lets callers rely on its old values
    // after false.
    if (fd < 0)
        return false;
    ConfigLineReader reader(fd);
    Line line;
    while (reader.next(line))
        applyLine(line, target, onAlias);
    ::close(fd);
    // Done only after the last line, because a later RECPATH or SENDPATH line replaces an earlier
    // one, possibly with an empty value.
    finishDirectory(target.RECPATH, location.directory);
    finishDirectory(target.SENDPATH, location.directory);
    return true;
}

void readConfiguration(const std::string& programPath, std::istream& in, std::ostream& out,
                       std::ostream& err) {
    if (loadConfiguration(programPath, settings, addAlias))
        return;
    settings.configurationFound = false;
    offerSample(programPath, in, out, err);
}

void readConfiguration() {
    readConfiguration(executablePath(), std::cin, std::cout, std::cerr);
}

std::string_view sampleConfiguration() {
    // sizeof counts the terminating zero, which must not reach the file.
    return {sampleText, sizeof sampleText - 1};
}

bool writeSampleConfiguration(const std::string& path) {
    // O_EXCL: never over an existing file, a directory or a link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, sampleConfiguration());
    // Closed even after a failed write, and its result counts because some file systems report a
    // write error only here.
    const bool closed = ::close(fd) == 0;
    // Past this point the file is removed, since a partial sample would be read as the
    // configuration at the next start. O_EXCL guarantees that this call created it.
    if (written && closed)
        return true;
    ::unlink(path.c_str());
    return false;
}
