#pragma once

#include <string>
#include <string_view>

class SendDirectory;

// The first line of an outgoing file, "Subject: " and the subject, as the composing commands
// write it; the user may have changed it in the editor since.
class SubjectLine {
public:
    // At most this many bytes of a file are read for its subject.
    static constexpr std::size_t readLimit = 4096;

    // The subject of the file open at fd: what follows "Subject:" and one blank on its first
    // line, without the line end; empty when the first line is no subject line or the file
    // cannot be read. fd stays open.
    static std::string read(int fd);
    // Gives a file of the directory the subject: its subject line is replaced, or, when its
    // first line is none, one and an empty line go in front. The file is written anew beside
    // it and put in its place in one rename, so that it is never seen half written. False,
    // with the file as it was, when that could not be done.
    static bool replace(const SendDirectory& directory, const std::string& fileName,
                        std::string_view subject);
};
