#include "mime/mime_library.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <gmime/gmime.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// In a child whose standard output and error go to a file: what the check writes there.
int bytesWritten(const std::function<void()>& noisy) {
    return runInChild(
        [&noisy] {
            char name[] = "/tmp/wq-quiet-XXXXXX";
            const int fd = ::mkstemp(name);
            if (fd < 0) {
                return 100;
            }
            ::unlink(name);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            noisy();
            std::fflush(stdout);
            std::fflush(stderr);
            struct stat info {};
            ::fstat(fd, &info);
            return info.st_size > 99 ? 99 : static_cast<int>(info.st_size);
        },
        30);
}

TEST(LibraryMessagesTest, GLibsMessagesNeverReachTheTerminal) {
    EXPECT_EQ(bytesWritten([] {
                  MimeLibrary::initialise();
                  g_message("a message");
                  g_warning("a warning");
                  g_critical("a critical");
                  g_print("printed");
                  g_printerr("printed as an error");
                  // A failed precondition inside GLib reports itself as critical.
                  g_object_unref(nullptr);
              }),
              0);
}

TEST(LibraryMessagesTest, LibxmlsMessagesNeverReachTheTerminal) {
    const char broken[] = "<a><b></a>&nosuch; <?bad";
    EXPECT_EQ(bytesWritten([&broken] {
                  MimeLibrary::initialise();
                  // Without the options that silence a parse, on this thread and on another.
                  xmlFreeDoc(xmlReadMemory(broken, sizeof broken - 1, nullptr, nullptr, 0));
                  std::thread([&broken] {
                      xmlFreeDoc(htmlReadMemory(broken, sizeof broken - 1, nullptr, nullptr, 0));
                  }).join();
              }),
              0);
    // The check itself sees what a parse with libxml2's own handlers writes.
    EXPECT_GT(bytesWritten([&broken] {
                  xmlSetGenericErrorFunc(nullptr, nullptr);
                  xmlSetStructuredErrorFunc(nullptr, nullptr);
                  xmlFreeDoc(xmlReadMemory(broken, sizeof broken - 1, nullptr, nullptr, 0));
              }),
              0);
}

} // namespace
