/*
 * Writes text to a descriptor through an ostream, turning line feeds into CR LF. The stream passes
 * characters to CrLfBuffer, which gathers them in pending_ and writes them out in larger pieces,
 * on a flush or on close. A failed write is remembered, and no later text is written. Call close()
 * and check its result, because the destructor drops it.
 */
#include "compose/text_file.h"

#include "compose/append_descriptor.h"
#include "tv/platform/write_all.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Written out in pieces of about this size, so that a long message needs few writes.
constexpr std::size_t pieceSize = 8192;

constexpr int writeFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
// The default protection of a new file; the user's umask narrows it.
constexpr mode_t newFileMode = 0666;

} // namespace

std::unique_ptr<TextFile> TextFile::createNew(const std::string& path) {
    // O_EXCL also refuses a link, even one that points nowhere.
    return adopt(::open(path.c_str(), writeFlags | O_CREAT | O_EXCL, newFileMode));
}

std::unique_ptr<TextFile> TextFile::openForAppend(const std::string& path) {
    return adopt(openAppendDescriptor(AT_FDCWD, path));
}

std::unique_ptr<TextFile> TextFile::adopt(int fd) {
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<TextFile>(new TextFile(fd));
}

// stream_ takes the address of buffer_, so buffer_ must stay declared before it.
TextFile::TextFile(int fd) : fd_(fd), buffer_(fd), stream_(&buffer_) {}

TextFile::~TextFile() {
    close();
}

bool TextFile::close() {
    // After the first call fd_ is -1, so the destructor does not close a number that another file
    // may have by then.
    if (fd_ < 0)
        return !buffer_.failed();
    const bool written = buffer_.writeOut();
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!written || !closed)
        stream_.setstate(std::ios::badbit);
    return written && closed;
}

// "a\n" becomes the three bytes a, CR, LF. A '\r' in the text passes unchanged, so callers end
// lines with '\n' alone.
void TextFile::CrLfBuffer::put(char c) {
    if (c == '\n')
        pending_ += '\r';
    pending_ += c;
}

// No put area is set, so single characters arrive here one by one; an eof argument carries none
// and just succeeds.
TextFile::CrLfBuffer::int_type TextFile::CrLfBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    put(traits_type::to_char_type(c));
    if (pending_.size() >= pieceSize && !writeOut())
        return traits_type::eof();
    return c;
}

std::streamsize TextFile::CrLfBuffer::xsputn(const char* text, std::streamsize count) {
    for (std::streamsize i = 0; i < count; ++i)
        put(text[i]);
    if (pending_.size() >= pieceSize && !writeOut())
        return 0;
    return count;
}

int TextFile::CrLfBuffer::sync() {
    return writeOut() ? 0 : -1;
}

bool TextFile::CrLfBuffer::writeOut() {
    if (!failed_ && !pending_.empty()) {
        // The digest takes in a piece only after it was written whole.
        if (writeAll(fd_, pending_.data(), pending_.size()))
            written_.add(pending_);
        else
            failed_ = true;
    }
    pending_.clear();
    return !failed_;
}
