// A mailbox larger than 4 GiB, made sparse in a temporary directory: its messages before,
// across and after the 4 GiB mark read right. It reads 4 GiB of holes, so it runs in the plain
// build only (the sanitizer build does not have it).

#include "mailbox/messages_collection.h"
#include "tv/mem_mgr.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#ifndef WQ_SANITIZED

namespace {

constexpr std::int64_t fourGiB = std::int64_t{1} << 32;

std::string numberedBody(int lines) {
    std::string body;
    for (int i = 0; i < lines; ++i) {
        body += "line " + std::to_string(i) + "\n";
    }
    return body;
}

std::string message(const std::string& from, const std::string& subject, const std::string& body) {
    return "From: " + from + "\nSubject: " + subject +
           "\nContent-Length: " + std::to_string(body.size()) + "\n\n" + body;
}

// The holes between the messages read as NULs: empty lines that belong to no message. Each
// part begins with a line feed, which ends the hole's last piece before the message.
struct Part {
    std::int64_t at;
    std::string bytes;
};

class LargeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = ::testing::TempDir() + "wq-large-" + std::to_string(::getpid()) + ".ELM";
        struct statvfs disk {};
        if (::statvfs(::testing::TempDir().c_str(), &disk) == 0) {
            auto free =
                static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize);
            // The file takes a few kilobytes where holes are kept; room for them is enough.
            if (free < (1LL << 20)) {
                GTEST_SKIP() << "the disk lacks room for the mailbox: " << free << " bytes free";
            }
        }
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        for (const Part& part : parts) {
            ssize_t written = ::pwrite(fd, part.bytes.data(), part.bytes.size(), part.at);
            if (written < 0 && (errno == ENOSPC || errno == EFBIG)) {
                int error = errno;
                ::close(fd);
                ::unlink(path.c_str());
                GTEST_SKIP() << "the disk lacks room for the mailbox: " << std::strerror(error);
            }
            ASSERT_EQ(written, static_cast<ssize_t>(part.bytes.size())) << std::strerror(errno);
        }
        ASSERT_EQ(::close(fd), 0);
        made = true;
    }
    void TearDown() override {
        if (made) {
            ::unlink(path.c_str());
        }
    }

    // Across: the header begins 300 bytes before 4 GiB, its body crosses it in block 0.
    const std::string first = message("first@x.org", "before", numberedBody(3));
    const std::string across = message("across@x.org", "crossing", numberedBody(120));
    const std::string after = message("after@x.org", "beyond", numberedBody(120));
    const Part parts[3] = {
        {0, first}, {fourGiB - 301, "\n" + across}, {fourGiB + 4999, "\n" + after}};
    std::string path;
    bool made = false;
};

// Where body line `line` of a numbered body begins, from the body's start.
std::int64_t lineStart(int line) {
    return static_cast<std::int64_t>(numberedBody(line).size());
}

void expectLines(TMessagesCollection& messages, std::int32_t index, int first, int last) {
    messages.loadBodyLines(index, first, last);
    const MessageInfo& m = messages.messageAt(index);
    ASSERT_NE(m.loadedBodyLines(), nullptr);
    for (int b = first; b <= last; ++b) {
        std::size_t k = static_cast<std::size_t>(b - m.firstLoadedLine());
        ASSERT_LT(k, m.loadedBodyLines()->size());
        EXPECT_EQ((*m.loadedBodyLines())[k].text, "line " + std::to_string(b));
    }
}

TEST_F(LargeFileTest, MessagesReadRightOnBothSidesOf4GiB) {
    for (unsigned workers : {0u, TMessagesCollection::automaticWorkers}) {
        SCOPED_TRACE(workers);
        TMessagesCollection messages(path, lowMemory, nullptr, workers);
        // Without senders, in the order of their subjects: before, beyond, crossing.
        ASSERT_EQ(messages.messageCount(), 3);
        const MessageInfo& c = messages.messageAt(0);
        const MessageInfo& b = messages.messageAt(1);
        const MessageInfo& a = messages.messageAt(2);
        EXPECT_EQ(*a.from(), "across@x.org");
        EXPECT_EQ(*b.from(), "after@x.org");
        EXPECT_EQ(*c.from(), "first@x.org");

        EXPECT_EQ(c.headerOffset(), 0);
        EXPECT_EQ(c.bodyLineCount(), 3);
        EXPECT_EQ(*c.subject(), "before");

        std::int64_t acrossBody = fourGiB - 300 + static_cast<std::int64_t>(across.size()) -
                                  static_cast<std::int64_t>(numberedBody(120).size());
        EXPECT_EQ(a.headerOffset(), fourGiB - 300);
        EXPECT_EQ(a.headerLineCount(), 3);
        EXPECT_EQ(a.bodyLineCount(), 120);
        EXPECT_EQ(*a.subject(), "crossing");
        ASSERT_EQ(a.blockCount(), 3);
        EXPECT_EQ(a.blockOffset(0), acrossBody);
        EXPECT_LT(a.blockOffset(0), fourGiB);
        EXPECT_EQ(a.blockOffset(1), acrossBody + lineStart(50));
        EXPECT_GT(a.blockOffset(1), fourGiB);
        EXPECT_EQ(a.blockOffset(2), acrossBody + lineStart(100));

        std::int64_t afterBody = fourGiB + 5000 + static_cast<std::int64_t>(after.size()) -
                                 static_cast<std::int64_t>(numberedBody(120).size());
        EXPECT_EQ(b.headerOffset(), fourGiB + 5000);
        EXPECT_EQ(b.bodyLineCount(), 120);
        EXPECT_EQ(*b.subject(), "beyond");
        ASSERT_EQ(b.blockCount(), 3);
        EXPECT_EQ(b.blockOffset(2), afterBody + lineStart(100));

        expectLines(messages, 2, 0, 119);
        expectLines(messages, 1, 60, 119);
        expectLines(messages, 0, 0, 2);
        messages.loadHeaderLines(1);
        ASSERT_NE(b.loadedHeaderLines(), nullptr);
        ASSERT_EQ(b.loadedHeaderLines()->size(), 3u);
        EXPECT_EQ((*b.loadedHeaderLines())[1], "Subject: beyond");
    }
}

} // namespace

#endif
