#pragma once

#include "compose/file_digest.h"

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

// A file written as DOS text, the form the transport and the user's other programs read: every
// '\n' written through stream() reaches the file as CR LF. Opened and closed within one command.
class TextFile {
public:
    // Creates path only when nothing of that name exists: an existing file is never opened,
    // truncated or overwritten, and a link is never followed. Null when it was not created.
    static std::unique_ptr<TextFile> createNew(const std::string& path);
    // Opens path for appending, creating it when it is missing. Null when it cannot be opened,
    // also at once for a pipe that nobody reads.
    static std::unique_ptr<TextFile> openForAppend(const std::string& path);
    // Takes over a descriptor open for writing (from SendDirectory); null when it is -1.
    static std::unique_ptr<TextFile> adopt(int fd);

    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    std::ostream& stream() { return stream_; }
    // Writes out what is buffered and closes the file; false when any write failed.
    bool close();
    // What went into the file so far, CR LF and all.
    const FileDigest& written() const { return buffer_.written(); }

private:
    // Buffers the text and turns each line feed into CR LF on its way to the file.
    class CrLfBuffer : public std::streambuf {
    public:
        explicit CrLfBuffer(int fd) : fd_(fd) {}
        bool writeOut();
        bool failed() const { return failed_; }
        const FileDigest& written() const { return written_; }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

    private:
        void put(char c);

        int fd_;
        std::string pending_;
        FileDigest written_;
        bool failed_ = false;
    };

    explicit TextFile(int fd);

    int fd_;
    CrLfBuffer buffer_;
    std::ostream stream_;
};
