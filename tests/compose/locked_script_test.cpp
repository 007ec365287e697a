/*
 * Exercises LockedScript on real files in a temporary directory: who gets the lock on distrib.x,
 * what the holder can read and append, and what an instance without the lock or without a file
 * answers. The competing lock comes either from a second LockedScript or from a raw flock on a
 * separate open. A lock lasts as long as its object, so block scopes and temporaries decide when
 * the script is free again.
 */
#include "compose/locked_script.h"
#include "compose/send_directory.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The script held by someone else (another copy, the transport) while this lives.
class ForeignLock {
public:
    explicit ForeignLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {
        EXPECT_GE(fd_, 0);
        // LOCK_NB makes a lock that is already taken fail the test at once instead of hanging it.
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the only descriptor of this open also gives up its flock, so no LOCK_UN is needed.
    ~ForeignLock() { ::close(fd_); }

private:
    int fd_;
};

TEST(LockedScript, ReadsAndAppendsUnderTheLock) {
    TempDir dir;
    const SendDirectory directory(dir.path() + "/");
    dir.write("distrib.x", "mail a@b <ANN.001\r\n");
    {
        const LockedScript script(directory, true);
        ASSERT_TRUE(script.held());
        // Nobody else gets it meanwhile.
        EXPECT_FALSE(LockedScript(directory, true).held());
        EXPECT_FALSE(LockedScript(directory, false).held());
        const std::optional<ScriptEntries> entries = script.entries();
        ASSERT_TRUE(entries);
        EXPECT_TRUE(entries->names("ANN.001"));
        EXPECT_FALSE(entries->names("ANN.002"));
        EXPECT_TRUE(script.append("mail c@d <ANN.002\r\n"));
        EXPECT_TRUE(script.entries()->names("ANN.002"));
    }
    EXPECT_EQ(dir.read("distrib.x"), "mail a@b <ANN.001\r\nmail c@d <ANN.002\r\n");
    EXPECT_TRUE(LockedScript(directory, false).held());
}

TEST(LockedScript, ALockHeldElsewhereIsNotWaitedFor) {
    TempDir dir;
    const SendDirectory directory(dir.path() + "/");
    dir.write("distrib.x", "");
    const ForeignLock foreign(dir.file("distrib.x"));
    const LockedScript script(directory, true);
    EXPECT_FALSE(script.held());
    EXPECT_FALSE(script.entries());
    EXPECT_FALSE(script.append("mail c@d <ANN.002\r\n"));
    EXPECT_EQ(dir.read("distrib.x"), "");
}

TEST(LockedScript, WithoutCreateAMissingScriptStaysMissingAndNamesNothing) {
    TempDir dir;
    const SendDirectory directory(dir.path() + "/");
    const LockedScript script(directory, false);
    // A missing file still counts as held: entries() returns an empty set, not nullopt, and only
    // append() fails.
    ASSERT_TRUE(script.held());
    ASSERT_TRUE(script.entries());
    EXPECT_FALSE(script.entries()->names("ANN.001"));
    EXPECT_FALSE(script.append("mail c@d <ANN.002\r\n"));
    EXPECT_FALSE(dir.exists("distrib.x"));
    // A link is neither held nor followed.
    dir.write("theirs", "");
    ASSERT_EQ(::symlink(dir.file("theirs").c_str(), dir.file("distrib.x").c_str()), 0);
    EXPECT_FALSE(LockedScript(directory, false).held());
    EXPECT_FALSE(LockedScript(directory, true).held());
}

} // namespace
