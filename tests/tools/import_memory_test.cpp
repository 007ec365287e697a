// The import holds a bounded window of a message, whatever the message's size: the real
// program under an address-space limit of 64 MiB (as `prlimit --as` sets it), which bounds
// its resident size too, imports a message of 4 GiB, and one larger than its window in each
// quoting. The 4 GiB input is sparse, but its output is not, so this runs in the
// plain build only (the sanitizers' shadow memory would not fit the limit anyway).

#include "import_harness.h"

#include "mailbox/messages_collection.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef WQ_SANITIZED

namespace {

constexpr rlim_t addressSpaceLimit = 64u << 20;
constexpr std::int64_t fourGiB = std::int64_t{1} << 32;

// Runs wrenquill-import under the limit with its output thrown away; its exit status, -1 when
// it did not exit.
int importUnderLimit(const std::vector<std::string>& arguments) {
    const std::string program = WQ_BINARY_DIR "/wrenquill-import";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const rlimit limit{addressSpaceLimit, addressSpaceLimit};
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (::setrlimit(RLIMIT_AS, &limit) != 0 || quiet < 0 || ::dup2(quiet, 1) < 0 ||
            ::dup2(quiet, 2) < 0)
            ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool roomFor(const TempDir& dir, long long bytes) {
    struct statvfs disk {};
    return ::statvfs(dir.path().c_str(), &disk) != 0 ||
           static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize) > bytes;
}

std::string readAt(const std::string& path, std::int64_t position, std::size_t size) {
    std::string bytes(size, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd < 0 ? -1 : ::pread(fd, bytes.data(), size, position);
    if (fd >= 0)
        ::close(fd);
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
}

// One body line of nearly 4 GiB of NULs (a hole of the file), then one short line. The long
// line counts its pieces of 510 with one byte each and the last piece with one more.
TEST(ImportMemoryTest, AMessageOf4GiBUnderAnAddressSpaceLimit) {
    TempDir dir;
    if (!roomFor(dir, fourGiB + (256LL << 20)))
        GTEST_SKIP() << "the disk lacks room for a 4 GiB mailbox";
    const std::string header = "From a\nSubject: sparse\n\n";
    const std::string last = "\nlast line\n";
    const int fd = ::open(dir.file("sparse.mbox").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, header.data(), header.size(), 0), static_cast<ssize_t>(header.size()));
    ASSERT_EQ(::pwrite(fd, last.data(), last.size(), fourGiB), static_cast<ssize_t>(last.size()));
    ASSERT_EQ(::close(fd), 0);

    const int status = importUnderLimit({dir.file("sparse.mbox"), dir.file("out.ELM")});
    const std::int64_t zeros = fourGiB - static_cast<std::int64_t>(header.size());
    const std::int64_t counted = zeros + zeros / 510 + 1 + 10;
    const std::string converted =
        "Subject: sparse\nContent-Length: " + std::to_string(counted) + "\n\n";
    const std::string path = dir.file("out.ELM");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readAt(path, 0, converted.size() + 4), converted + std::string(4, '\0'));
    const std::int64_t end = static_cast<std::int64_t>(converted.size()) + zeros + 11;
    EXPECT_EQ(readAt(path, end - 15, 20), std::string(4, '\0') + last);
    ::unlink(path.c_str());
    ::unlink(dir.file("sparse.mbox").c_str());
}

// Six times the window in each quoting, of lines the quoting changes.
TEST(ImportMemoryTest, MessagesLargerThanTheWindowInEachQuoting) {
    TempDir dir;
    const struct {
        const char* name;
        const char* option;
        const char* written; // a line's start in the input
        const char* read;    // and as the reader gives it back
    } cases[] = {
        {"mboxo.mbox", nullptr, ">From quoted ", "From quoted "},
        {"mboxrd.mbox", "--mboxrd", ">>From quoted ", ">From quoted "},
        {"message.eml", nullptr, ">From quoted ", ">From quoted "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "From a\r\nSubject: large\r\n\r\n";
        std::int32_t lines = 0;
        while (text.size() < 6 * MboxReader::defaultCapacity) {
            text += c.written + letters(700) + "\r\n";
            ++lines;
        }
        dir.write(c.name, text);
        text = {};
        std::vector<std::string> arguments;
        if (c.option != nullptr)
            arguments.push_back(c.option);
        const std::string output = dir.file(std::string(c.name) + ".ELM");
        arguments.push_back(dir.file(c.name));
        arguments.push_back(output);
        EXPECT_EQ(importUnderLimit(arguments), 0);

        // Each line in pieces of 510 characters and the rest.
        TMessagesCollection collection(
            output, [] { return false; }, nullptr);
        ASSERT_EQ(collection.messageCount(), 1);
        MessageInfo& info = collection.messageAt(0);
        ASSERT_EQ(info.bodyLineCount(), 2 * lines);
        collection.loadBodyLines(0, 2 * lines - 2, 2 * lines - 1);
        ASSERT_TRUE(info.loadedBodyLines());
        const std::vector<BodyLine>& loaded = *info.loadedBodyLines();
        const std::string expected = c.read + letters(700);
        const std::size_t k = static_cast<std::size_t>(2 * lines - 2 - info.firstLoadedLine());
        EXPECT_EQ(loaded[k].text, expected.substr(0, 510));
        EXPECT_EQ(loaded[k + 1].text, expected.substr(510));
    }
}

} // namespace

#endif
