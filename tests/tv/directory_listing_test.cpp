/*
 * Checks directory listings against real files: which entries appear, in what order and with what
 * size and kind. Each fixture test gets a temporary directory of its own, fills it through file
 * and dir, and has it removed afterwards; names boils a listing down to strings with a slash
 * behind directories. The order of two names is also tested alone, without the disk.
 */
#include "tv/directory_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DirectoryListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so it needs a string it may change,
        // and root is set only afterwards.
        std::string pattern = (fs::path(::testing::TempDir()) / "wq-listing-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // The overloads with an error code do not throw, so trouble while cleaning up does not
        // fail a test.
        std::error_code ignored;
        fs::permissions(root, fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    // Opening the stream already creates the file, so empty content gives a file of size 0.
    void file(const std::string& name, const std::string& content = "") {
        std::ofstream(root / name, std::ios::binary) << content;
    }
    void dir(const std::string& name) { fs::create_directory(root / name); }
    std::vector<std::string> names(std::string_view wildcard) {
        std::vector<std::string> out;
        for (const auto& e : readDirectory(root.string(), wildcard)) {
            out.push_back(e.name + (e.isDirectory ? "/" : ""));
        }
        return out;
    }

    fs::path root;
};

TEST_F(DirectoryListingTest, FilesMatchingThenDirectoriesThenParent) {
    file("b.elm", "hello");
    file("A.ELM");
    file("Zeta.Elm");
    file("c.txt");
    file(".hidden.elm");
    dir("sub");
    dir("Alpha");
    dir(".git");
    dir("inbox.elm.d");
    // The wildcard picks files regardless of case but leaves directories alone, so sub stays
    // although it does not match. Names that begin with a dot are dropped, and each group is
    // sorted without regard to case.
    const std::vector<std::string> expected = {"A.ELM",        "b.elm", "Zeta.Elm", "Alpha/",
                                               "inbox.elm.d/", "sub/",  "../"};
    EXPECT_EQ(names("*.ELM"), expected);
}

TEST_F(DirectoryListingTest, EntriesCarrySizeAndKind) {
    file("b.elm", "hello");
    dir("sub");
    const auto entries = readDirectory(root.string(), "*.elm");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "b.elm");
    EXPECT_EQ(entries[0].size, 5);
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_NE(entries[0].modified, 0);
    EXPECT_TRUE(entries[1].isDirectory);
    EXPECT_EQ(entries[1].size, 0);
    EXPECT_EQ(entries[2].name, "..");
    EXPECT_TRUE(entries[2].isDirectory);
}

TEST_F(DirectoryListingTest, TheRootHasNoParentEntry) {
    // The wildcard matches no file, so whatever is listed must be a directory.
    const auto entries = readDirectory("/", "*.no-such-extension-here");
    for (const auto& e : entries) {
        EXPECT_NE(e.name, "..");
        EXPECT_TRUE(e.isDirectory) << e.name;
    }
}

TEST_F(DirectoryListingTest, AMissingDirectoryGivesOnlyTheParent) {
    const auto entries = readDirectory((root / "gone").string(), "*.*");
    // A directory that cannot be read is no error to the caller; the way back up is still offered.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "..");
}

TEST_F(DirectoryListingTest, OddBytesInNamesAreKeptAsTheyAre) {
    const std::string odd = "odd\x01\xff\x1b[2J.elm";
    file(odd);
    const auto entries = readDirectory(root.string(), "*.ELM");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, odd);
}

TEST_F(DirectoryListingTest, LinksCountAsWhatTheyNameAndDanglingOnesAsFiles) {
    dir("real");
    fs::create_directory_symlink(root / "real", root / "linked");
    fs::create_symlink(root / "nowhere", root / "dead.elm");
    // The link to a directory is listed like one, while the link to nothing counts as a file and
    // so has to match the wildcard.
    const std::vector<std::string> expected = {"dead.elm", "linked/", "real/", "../"};
    EXPECT_EQ(names("*.elm"), expected);
}

TEST_F(DirectoryListingTest, AnUnreadableDirectoryGivesOnlyTheParent) {
    file("x.elm");
    // mkdtemp gives access to the owner only. Without these search bits the child could not even
    // get to the locked directory, and the test would check the wrong obstacle.
    fs::permissions(root, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    dir("locked");
    // Written before the permissions are taken away, so there is a matching file that must not
    // show up.
    std::ofstream(root / "locked" / "secret.elm") << "x";
    fs::permissions(root / "locked", fs::perms::none);
    const std::string locked = (root / "locked").string();
    // Changed ids would last for the rest of the process, so they are changed in a child only.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The group is changed first, because after setuid the process may no longer do so.
    if (child == 0) {
        // Root reads every directory, so the check runs as nobody.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            // Code 3 tells a failed change of ids from 1, a wrong listing. _exit also skips the
            // exit handlers and stream buffers copied from the parent.
            _exit(3);
        }
        const auto entries = readDirectory(locked, "*.elm");
        _exit(entries.size() == 1 && entries[0].name == ".." ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code below has a meaning only if the child ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileNameOrderTest, LettersWithoutCaseThenBytes) {
    EXPECT_TRUE(fileNameLess("apple", "Banana"));
    EXPECT_FALSE(fileNameLess("Banana", "apple"));
    // Equal apart from case, so the bytes decide: B is 0x42 and b is 0x62.
    EXPECT_TRUE(fileNameLess("B", "b"));
    EXPECT_FALSE(fileNameLess("b", "B"));
    EXPECT_TRUE(fileNameLess("abc", "ABCD"));
    // A name must not be less than itself, as sorting needs a strict order.
    EXPECT_FALSE(fileNameLess("same", "same"));
}

} // namespace
