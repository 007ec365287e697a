/*
 * Supplies the file work for benchmarks: a plain line count as yardstick, its best time over
 * several runs, and the writing of generated mailboxes.
 */
#include "bench/bench_files.h"

#include "tools/mailbox_generator.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

long long readAndCountLines(const char* path) {
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) {
        return -1;
    }
    std::vector<char> buffer(128 * 1024);
    long long lines = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got <= 0) {
            break;
        }
        const char* p = buffer.data();
        const char* end = p + got;
        // Each search resumes behind the last line feed; at the end of the chunk the length is 0
        // and memchr returns null. A last line without a line feed is not counted.
        while ((p = static_cast<const char*>(
                    std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
            ++lines;
            ++p;
        }
    }
    ::close(fd);
    return lines;
}

double bestLineCountSeconds(const char* path, int runs, long long& lines) {
    // The minimum is kept because disturbances only add time. With runs at 0 this start value is
    // returned and lines stays untouched.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        lines = readAndCountLines(path);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = seconds < best ? seconds : best;
    }
    return best;
}

bool writeGenerated(const std::string& path, const MailboxGeneratorOptions& options) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = MailboxGenerator::write(options, out);
    // fclose stands first so that the file is closed even after a failed write; it also reports
    // errors from flushing.
    return std::fclose(out) == 0 && written;
}
