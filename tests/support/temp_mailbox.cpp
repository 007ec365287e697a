/*
 * Keeps one mailbox file on disk under a name of its own, which tests can overwrite, extend or cut
 * while other code uses its path. Failures are reported as test assertions.
 */
#include "tests/support/temp_mailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(n, 0);
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

TempMailbox::TempMailbox(const std::string& bytes) {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter the mailboxes within
    // one.
    path_ = ::testing::TempDir() + "wq-mailbox-" + std::to_string(::getpid()) + "-" +
            std::to_string(counter++) + ".ELM";
    rewrite(bytes);
}

TempMailbox::~TempMailbox() {
    ::unlink(path_.c_str());
}

void TempMailbox::rewrite(const std::string& bytes) const {
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    writeAll(fd, bytes);
    ::close(fd);
}

void TempMailbox::append(const std::string& bytes) const {
    // Without O_CREAT, appending to a missing file fails the test.
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    writeAll(fd, bytes);
    ::close(fd);
}

void TempMailbox::truncate(long long size) const {
    ASSERT_EQ(::truncate(path_.c_str(), size), 0);
}

std::string fixturePath(const std::string& name) {
    return std::string(WQ_TEST_DATA_DIR) + "/mailbox/" + name;
}
