#include "compose/subject_line.h"

#include "compose/outgoing_head.h"
#include "compose/send_directory.h"
#include "tv/platform/write_all.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view subjectTag = "Subject:";

// A name for the new file beside the old one that no outgoing file can have.
constexpr int temporaryTries = 100;

// Reads up to `length` bytes from `offset`; -1 on an error.
ssize_t readSome(int fd, char* into, std::size_t length, off_t offset) {
    ssize_t n = 0;
    do {
        n = ::pread(fd, into, length, offset);
    } while (n < 0 && errno == EINTR);
    return n;
}

// The first line of the file, without its line end, and where the next line begins; nothing
// when it cannot be read. Only the first line's bytes are looked at; a first line longer than
// readLimit is cut there for the subject but found whole for the rest.
struct FirstLine {
    std::string text;
    off_t next = 0;
};
std::optional<FirstLine> firstLine(int fd) {
    FirstLine line;
    char block[SubjectLine::readLimit];
    for (off_t offset = 0;;) {
        const ssize_t n = readSome(fd, block, sizeof block, offset);
        if (n < 0)
            return std::nullopt;
        const std::string_view piece(block, static_cast<std::size_t>(n));
        const std::size_t end = piece.find('\n');
        if (line.text.size() < SubjectLine::readLimit)
            line.text.append(piece.substr(0, std::min(end, SubjectLine::readLimit)));
        if (end != std::string_view::npos) {
            line.next = offset + static_cast<off_t>(end) + 1;
            break;
        }
        offset += n;
        if (n == 0) {
            line.next = offset;
            break;
        }
    }
    if (line.text.size() > SubjectLine::readLimit)
        line.text.resize(SubjectLine::readLimit);
    if (!line.text.empty() && line.text.back() == '\r')
        line.text.pop_back();
    return line;
}

bool isSubjectLine(std::string_view line) {
    return line.substr(0, subjectTag.size()) == subjectTag;
}

// Copies the bytes of `from` after `offset` to the end of `to`.
bool copyRest(int from, off_t offset, int to) {
    char block[65536];
    for (;;) {
        const ssize_t n = readSome(from, block, sizeof block, offset);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(to, block, static_cast<std::size_t>(n)))
            return false;
        offset += n;
    }
}

// A new file beside fileName; its name is set, or the descriptor is -1.
int createBeside(const SendDirectory& directory, const std::string& fileName, std::string& name) {
    for (int i = 0; i < temporaryTries; ++i) {
        name = fileName + ".new" + (i > 0 ? std::to_string(i) : std::string());
        const int fd = directory.createNew(name);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeReplacement(int reader, const FirstLine& line, std::string_view subject, int to) {
    const std::string head = std::string(subjectLinePrefix) + std::string(subject) + "\r\n" +
                             (isSubjectLine(line.text) ? "" : "\r\n");
    const off_t rest = isSubjectLine(line.text) ? line.next : 0;
    struct stat status {};
    return ::fstat(reader, &status) == 0 && ::fchmod(to, status.st_mode & 07777) == 0 &&
           writeAll(to, head.data(), head.size()) && copyRest(reader, rest, to) && ::fsync(to) == 0;
}

} // namespace

std::string SubjectLine::read(int fd) {
    const std::optional<FirstLine> line = fd >= 0 ? firstLine(fd) : std::nullopt;
    if (!line || !isSubjectLine(line->text))
        return {};
    std::string_view subject = std::string_view(line->text).substr(subjectTag.size());
    if (!subject.empty() && subject.front() == ' ')
        subject.remove_prefix(1);
    return std::string(subject);
}

bool SubjectLine::replace(const SendDirectory& directory, const std::string& fileName,
                          std::string_view subject) {
    const int reader = directory.openForReading(fileName);
    if (reader < 0)
        return false;
    const std::optional<FirstLine> line = firstLine(reader);
    std::string temporary;
    const int writer = line ? createBeside(directory, fileName, temporary) : -1;
    bool done = writer >= 0 && writeReplacement(reader, *line, subject, writer);
    if (writer >= 0)
        done = ::close(writer) == 0 && done;
    ::close(reader);
    if (writer >= 0 && !(done && directory.replace(temporary, fileName))) {
        directory.remove(temporary);
        return false;
    }
    return done;
}
