/*
 * Checks how a program's path is found and taken apart. ProgramPath::split works on the text
 * alone, and configurationFile puts directory and base name together again with ".CFG".
 * executablePath is compared with the known place of this test binary. resolveArgumentZero runs
 * against real files in a temporary directory, because its answer depends on links, execute
 * permission and the current directory.
 */
#include "base/program_path.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SplitCase {
    const char* path;
    const char* directory;
    const char* baseName;
    const char* extension;
    const char* configurationFile;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.path;
}

class ProgramPathSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ProgramPathSplitTest, TakesThePathApart) {
    const SplitCase& c = GetParam();
    const ProgramPath parts = ProgramPath::split(c.path);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.baseName, c.baseName);
    EXPECT_EQ(parts.extension, c.extension);
    EXPECT_EQ(parts.configurationFile(), c.configurationFile);
}

// The extension starts at the last dot after the last slash: "/opt/a.b.c" gives "a.b" and "c",
// while the dot in "/opt.d/prog" belongs to the directory. A final dot is dropped, and an empty
// path still yields ".CFG".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramPathSplitTest,
    ::testing::Values(SplitCase{"/home/ann/mail/wrenquill", "/home/ann/mail/", "wrenquill", "",
                                "/home/ann/mail/wrenquill.CFG"},
                      SplitCase{"/opt/mail/prog.exe", "/opt/mail/", "prog", "exe",
                                "/opt/mail/prog.CFG"},
                      SplitCase{"/opt/a.b.c", "/opt/", "a.b", "c", "/opt/a.b.CFG"},
                      SplitCase{"/opt.d/prog", "/opt.d/", "prog", "", "/opt.d/prog.CFG"},
                      SplitCase{"/opt/prog.", "/opt/", "prog", "", "/opt/prog.CFG"},
                      SplitCase{"prog", "", "prog", "", "prog.CFG"},
                      SplitCase{"./prog", "./", "prog", "", "./prog.CFG"},
                      SplitCase{"/prog", "/", "prog", "", "/prog.CFG"},
                      SplitCase{"", "", "", "", ".CFG"}));

TEST(ExecutablePathTest, IsTheRunningTestProgram) {
    // canonical resolves links and throws if the file is missing, so the test depends on the
    // binary keeping this name and place.
    const std::string expected =
        std::filesystem::canonical(WQ_BINARY_DIR "/tests/base_tests").string();
    EXPECT_EQ(executablePath(), expected);
}

class ArgumentZeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("tool", "#!/bin/sh\n");
        // The execute permission is what sets tool apart from plain in the searches.
        ASSERT_EQ(::chmod(dir.file("tool").c_str(), 0755), 0);
        dir.write("plain", "data\n");
    }
    TempDir dir;
};

TEST_F(ArgumentZeroTest, NameWithSlashIsAPath) {
    ASSERT_EQ(::symlink(dir.file("tool").c_str(), dir.file("link").c_str()), 0);
    // The null search path shows that a name with a slash is not searched for; the link is
    // followed to its target.
    EXPECT_EQ(resolveArgumentZero(dir.file("link").c_str(), nullptr), dir.file("tool"));
    EXPECT_EQ(resolveArgumentZero((dir.path() + "/./tool").c_str(), nullptr), dir.file("tool"));
}

TEST_F(ArgumentZeroTest, BareNameIsLookedUpInTheSearchPath) {
    // Three entries: a missing directory, an empty one and the right one. The search must get past
    // the first two.
    const std::string search = dir.file("absent") + "::" + dir.path();
    EXPECT_EQ(resolveArgumentZero("tool", search.c_str()), dir.file("tool"));
}

// A search path that ends in ':' (or is only ':') ends with the current directory.
TEST_F(ArgumentZeroTest, ASearchPathEndingInAColonEndsWithTheCurrentDirectory) {
    char saved[PATH_MAX];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    const std::string ending = dir.file("absent") + ":";
    const std::string first = resolveArgumentZero("tool", ending.c_str());
    const std::string only = resolveArgumentZero("tool", ":");
    // The counter-check: tool lies in the current directory, but without the colon that place is
    // not searched.
    const std::string none = resolveArgumentZero("tool", dir.file("absent").c_str());
    // Goes back before the results are compared, so later tests start from the usual directory.
    ASSERT_EQ(::chdir(saved), 0);
    EXPECT_EQ(first, dir.file("tool"));
    EXPECT_EQ(only, dir.file("tool"));
    EXPECT_EQ(none, "tool");
}

TEST_F(ArgumentZeroTest, NonExecutableFilesAreSkipped) {
    // The file exists in the searched directory but cannot be executed, so the bare name comes
    // back.
    EXPECT_EQ(resolveArgumentZero("plain", dir.path().c_str()), "plain");
}

TEST_F(ArgumentZeroTest, UnknownNamesComeBackAsGiven) {
    EXPECT_EQ(resolveArgumentZero("no-such-tool", dir.path().c_str()), "no-such-tool");
    EXPECT_EQ(resolveArgumentZero("tool", nullptr), "tool");
    EXPECT_EQ(resolveArgumentZero(dir.file("gone").c_str(), nullptr), dir.file("gone"));
    // A null name gives an empty string instead of being read.
    EXPECT_EQ(resolveArgumentZero(nullptr, nullptr), "");
}

} // namespace
