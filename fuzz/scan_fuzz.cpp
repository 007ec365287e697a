// libFuzzer target: any bytes as a mailbox file must open, and every line of every message
// must load, without a crash, an overflow or a hang.

#include "mailbox/body_blocks.h"
#include "mailbox/messages_collection.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input as a file without touching the disk.
int memoryFile(const std::uint8_t* data, std::size_t size) {
    int fd = ::memfd_create("mailbox", MFD_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int fd = memoryFile(data, size);
    if (fd < 0) {
        return 0;
    }
    {
        TMessagesCollection messages("/proc/self/fd/" + std::to_string(fd));
        for (std::int32_t i = 0; i < messages.messageCount(); ++i) {
            MessageInfo& m = messages.messageAt(i);
            messages.loadHeaderLines(i);
            for (BodyBlocks::Block block : BodyBlocks(m.bodyLineCount())) {
                messages.loadBodyLines(i, block.first, block.last);
            }
            messages.loadBodyLines(i, m.bodyLineCount() / 2, m.bodyLineCount());
            m.releaseBodyLines();
            m.releaseHeaderLines();
        }
    }
    ::close(fd);
    return 0;
}
