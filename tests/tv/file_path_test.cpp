/*
 * Checks the path helpers: resolving a name against a base directory, splitting and joining paths,
 * and completing a typed name from a wildcard. The resolving, splitting and joining cases compare
 * plain strings only. The completion cases run in a fresh temporary directory with one
 * subdirectory, because a name that is a directory on disk is completed differently from one that
 * is not.
 */
#include "tv/file_path.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ExpandCase {
    const char* base;
    const char* name;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case as a readable call;
// without it the struct would be printed as raw bytes.
void PrintTo(const ExpandCase& c, std::ostream* os) {
    *os << "expandPath(\"" << c.base << "\", \"" << c.name << "\") = \"" << c.expected << '"';
}

class ExpandPathTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandPathTest, ResolvesByName) {
    const ExpandCase& c = GetParam();
    EXPECT_EQ(expandPath(c.base, c.name), c.expected);
}

// With "b/../../c" under "/a", b is entered and left, the second ".." climbs to the root, and c
// gives "/c". Further ".." at the root are dropped, and an absolute name replaces the base.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandPathTest,
    ::testing::Values(ExpandCase{"/home/ann", "mail/x.elm", "/home/ann/mail/x.elm"},
                      ExpandCase{"/home/ann", "../bob/./y", "/home/bob/y"},
                      ExpandCase{"/a", "/etc//passwd", "/etc/passwd"}, ExpandCase{"/", "..", "/"},
                      ExpandCase{"/a/b", "", "/a/b"}, ExpandCase{"/a/b/", "c/", "/a/b/c"},
                      ExpandCase{"/a", "../../..", "/"}, ExpandCase{"/a", "b/../../c", "/c"}));

TEST(PathPartsTest, SplitsDirectoryNameAndExtension) {
    EXPECT_EQ(directoryPart("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(fileNamePart("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(directoryPart("c.txt"), "");
    EXPECT_EQ(fileNamePart("c.txt"), "c.txt");
    EXPECT_EQ(fileNamePart("/a/"), "");
    // Only the last dot counts, and it belongs to the extension.
    EXPECT_EQ(extensionPart("c.tar.gz"), ".gz");
    EXPECT_EQ(extensionPart("README"), "");
    EXPECT_EQ(extensionPart("*.ELM"), ".ELM");
}

TEST(JoinPathTest, PutsOneSlashBetween) {
    EXPECT_EQ(joinPath("/home/ann", "x.elm"), "/home/ann/x.elm");
    EXPECT_EQ(joinPath("/home/ann/", "*.ELM"), "/home/ann/*.ELM");
    EXPECT_EQ(joinPath("/", ".."), "/..");
    // An empty directory still gets its slash, so the result is an absolute path.
    EXPECT_EQ(joinPath("", "x"), "/x");
}

TEST(CurrentDirectoryTest, IsTheProcessDirectory) {
    char buffer[PATH_MAX];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(currentDirectory(), buffer);
}

class CompleteFileNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable string that ends in them.
        std::string pattern = (fs::path(::testing::TempDir()) / "wq-path-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directory(dir + "/sub");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string dir;
};

TEST_F(CompleteFileNameTest, APlainNameTakesTheWildcardsExtension) {
    EXPECT_EQ(completeFileName(dir, "reply", "*.TXT"), dir + "/reply.TXT");
}

TEST_F(CompleteFileNameTest, AStarExtensionAddsNothing) {
    EXPECT_EQ(completeFileName(dir, "reply", "*.*"), dir + "/reply");
}

TEST_F(CompleteFileNameTest, WildCharactersOfTheExtensionAreLeftOut) {
    // "sub/.." cancels out and leaves a; ".T?T" without its "?" adds ".TT".
    EXPECT_EQ(completeFileName(dir, "sub/../a", "*.T?T"), dir + "/a.TT");
}

TEST_F(CompleteFileNameTest, AWildNameKeepsTheWholeExtension) {
    EXPECT_EQ(completeFileName(dir, "r*", "*.T?T"), dir + "/r*.T?T");
}

TEST_F(CompleteFileNameTest, AnExtensionTypedIsKeptAndBlanksTrimmed) {
    EXPECT_EQ(completeFileName(dir, "  reply.doc \t", "*.TXT"), dir + "/reply.doc");
}

TEST_F(CompleteFileNameTest, NothingTypedGivesTheWildcardInTheDirectory) {
    EXPECT_EQ(completeFileName(dir, "", "*.ELM"), dir + "/*.ELM");
    EXPECT_EQ(completeFileName(dir, "   ", "*.ELM"), dir + "/*.ELM");
}

TEST_F(CompleteFileNameTest, ADirectoryStaysADirectory) {
    EXPECT_EQ(completeFileName(dir, "sub", "*.ELM"), dir + "/sub");
    // The parent is an existing directory, so it takes neither extension nor wildcard.
    EXPECT_EQ(completeFileName(dir, "..", "*.ELM"), fs::path(dir).parent_path().string());
}

TEST_F(CompleteFileNameTest, ADirectoryWithSlashGetsTheWildcard) {
    EXPECT_EQ(completeFileName(dir, "sub/", "*.ELM"), dir + "/sub/*.ELM");
}

TEST_F(CompleteFileNameTest, AnAbsoluteNameIgnoresTheDirectory) {
    EXPECT_EQ(completeFileName(dir, "/nowhere/file", "*.TXT"), "/nowhere/file.TXT");
}

TEST_F(CompleteFileNameTest, AnExtensionWithoutNameTakesTheWildcardsName) {
    // The typed extension wins, and only the "*" of "*.ELM" is used.
    EXPECT_EQ(completeFileName(dir, ".txt", "*.ELM"), dir + "/*.txt");
}

TEST_F(CompleteFileNameTest, ANameLongerThanAPathCanHoldGivesNothing) {
    EXPECT_EQ(completeFileName(dir, std::string(PATH_MAX, 'a'), "*.TXT"), "");
    // The directory, a slash, this name and ".TXT" add up to size + 1 + (PATH_MAX - size - 6) + 4
    // = PATH_MAX - 1, which leaves one byte for the terminating zero.
    const std::string fits(PATH_MAX - dir.size() - 6, 'a');
    EXPECT_EQ(completeFileName(dir, fits, "*.TXT").size(), static_cast<std::size_t>(PATH_MAX - 1));
}

} // namespace
