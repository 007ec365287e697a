#include "compose/append_descriptor.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(AppendDescriptor, APipeWithAReaderIsOpenedForWritesThatWait) {
    TempDir dir;
    const std::string pipe = dir.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int fd = openAppendDescriptor(AT_FDCWD, pipe);
    ASSERT_GE(fd, 0);
    // Without a reader the open fails at once; with one, a full pipe must hold a write back
    // instead of failing it.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    ::close(fd);
    ::close(reader);
}

} // namespace
