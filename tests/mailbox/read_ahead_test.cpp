#include "mailbox/read_ahead.h"
#include "mailbox/read_buffer.h"
#include "tests/support/temp_mailbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t slot = 4096;

std::string bytesOf(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
    }
    return bytes;
}

class Descriptor {
public:
    explicit Descriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads the file from start through a buffer that takes from the read-ahead, taking bytes in
// uneven steps and asking for uneven amounts as a scan does; checks the position all along.
std::string readThrough(int fd, std::int64_t start, unsigned threads, std::uint32_t seed) {
    ReadAhead ahead(fd, start, threads, slot);
    // Windows on chunks of 4 KiB, some of which end a chunk short of its end.
    ReadBuffer buffer(fd, seed % 2 == 0 ? 1024 : 1000);
    buffer.takeFrom(ahead);
    std::mt19937 random(seed);
    std::string read;
    for (;;) {
        const std::size_t wanted = 1 + random() % 510;
        if (buffer.available() < wanted && !buffer.atEndOfFile()) {
            buffer.fill(wanted);
            EXPECT_TRUE(buffer.atEndOfFile() || buffer.available() >= wanted);
            // The bytes after the buffered ones may be looked at; past the file's end they
            // are zero.
            for (std::size_t i = 0; i < ReadBuffer::slack; ++i) {
                const char after = buffer.end()[i];
                if (buffer.atEndOfFile()) {
                    EXPECT_EQ(after, '\0');
                }
            }
        }
        if (buffer.available() == 0) {
            break;
        }
        EXPECT_EQ(buffer.position(), start + static_cast<std::int64_t>(read.size()));
        const std::size_t step = std::min<std::size_t>(buffer.available(), random() % 600);
        read.append(buffer.begin(), step);
        buffer.consume(buffer.begin() + step);
    }
    return read;
}

TEST(ReadAheadTest, GivesTheFileInOrderWhateverItsSizeAndStart) {
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, slot - 1, slot, slot + 1, 2 * slot,
                             7 * slot + 123, 40 * slot + 1}) {
        const std::string bytes = bytesOf(size);
        TempMailbox file(bytes);
        Descriptor fd(file.path());
        for (unsigned threads : {1u, 2u, 3u}) {
            for (std::size_t start : {std::size_t{0}, std::size_t{5}, slot + 3}) {
                if (start > size) {
                    continue;
                }
                SCOPED_TRACE(::testing::Message()
                             << "size " << size << " threads " << threads << " start " << start);
                EXPECT_EQ(readThrough(fd.get(), static_cast<std::int64_t>(start), threads,
                                      static_cast<std::uint32_t>(size + threads + start)),
                          bytes.substr(start));
            }
        }
    }
}

TEST(ReadAheadTest, StopsWhenLeftBeforeTheEnd) {
    TempMailbox file(bytesOf(100 * slot));
    Descriptor fd(file.path());
    ReadAhead ahead(fd.get(), 0, 2, slot);
    ReadAhead::Chunk chunk = ahead.next(nullptr, 0);
    EXPECT_EQ(chunk.size, slot);
    EXPECT_FALSE(chunk.last);
    // The threads have filled every slot and wait; leaving must not hang.
}

TEST(ReadAheadTest, AFileThatCannotBeReadEndsAtOnce) {
    ReadAhead ahead(-1, 0, 2, slot);
    ReadAhead::Chunk chunk = ahead.next("ab", 2);
    EXPECT_EQ(chunk.size, 2u);
    EXPECT_TRUE(chunk.last);
    EXPECT_EQ(std::string(chunk.data, 2), "ab");
}

} // namespace
