// Where an installed program (in a directory the user cannot write) keeps its configuration.
// The checks run in a child that drops to an unprivileged uid: root may write everywhere.

#include "base/configuration.h"
#include "base/configuration_location.h"

#include "tests/support/child_process.h"
#include "tests/support/expected_sample.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// childsDirectory makes this number the owner of its directories; mode 0755 lets the owner alone
// write, so the child must run under the same uid.
constexpr uid_t nobody = 65534;

// A directory under dir that the unprivileged child may write.
std::string childsDirectory(const TempDir& dir, const std::string& name) {
    const std::string path = dir.file(name);
    // mkdir also fails on a name that exists, so callers must test for the empty string before
    // using the path.
    if (::mkdir(path.c_str(), 0755) != 0)
        return {};
    // Only root may give a directory away; without root, the user running the test already owns
    // it.
    if (::geteuid() == 0 && ::chown(path.c_str(), nobody, nobody) != 0)
        return {};
    return path;
}

// A directory that nobody but root may write (and not even its owner when that is not root).
std::string lockedDirectory(const TempDir& dir, const std::string& name) {
    const std::string path = dir.file(name);
    // The chmod takes the owner's write bit away. Mode 0555 keeps read and search rights, so names
    // inside can still be looked up.
    if (::mkdir(path.c_str(), 0755) != 0 || ::chmod(path.c_str(), 0555) != 0)
        return {};
    return path;
}

struct LocationCase {
    const char* program;    // relative to the test directory
    const char* configHome; // null: unset
    const char* home;       // null: unset
    const char* file;       // expected; "@" stands for the test directory
    bool inUserDirectory;
};

std::string expand(const char* pattern, const std::string& root) {
    std::string text = pattern;
    // Replaces the first "@" only: with root "/tmp/t", "@/bin/prog.CFG" becomes
    // "/tmp/t/bin/prog.CFG", while "/conf/prog/prog.CFG" stays as it is.
    const std::size_t at = text.find('@');
    if (at != std::string::npos)
        text.replace(at, 1, root);
    return text;
}

TEST(ConfigurationLocationTest, FollowsTheInstalledProgramRule) {
    TempDir dir;
    ASSERT_FALSE(lockedDirectory(dir, "bin").empty());
    ASSERT_FALSE(childsDirectory(dir, "own").empty());
    ASSERT_EQ(::mkdir(dir.file("taken").c_str(), 0755), 0);
    // Has to be written before the chmod below, after which a run without root could no longer
    // create names here.
    dir.write("taken/prog.CFG", "USER=x\n");
    ASSERT_EQ(::chmod(dir.file("taken").c_str(), 0555), 0);
    ASSERT_EQ(::mkdir(dir.file("dangling").c_str(), 0755), 0);
    // The link's target does not exist, so a lookup that follows links would find nothing. The row
    // for this directory still expects the place beside the program: the name itself counts.
    ASSERT_EQ(::symlink("/nonexistent/x", dir.file("dangling/prog.CFG").c_str()), 0);
    ASSERT_EQ(::chmod(dir.file("dangling").c_str(), 0555), 0);

    // In a locked directory without a prog.CFG, an absolute configHome is expected to win, then
    // ".config" under an absolute home. Null, empty and relative values are passed over, and
    // trailing slashes are not doubled.
    const LocationCase cases[] = {
        {"bin/prog", "/conf", "/home/ann", "/conf/prog/prog.CFG", true},
        {"bin/prog", "/conf//", "/home/ann", "/conf/prog/prog.CFG", true},
        {"bin/prog.bin", "/conf", "/home/ann", "/conf/prog/prog.CFG", true},
        {"bin/prog", nullptr, "/home/ann", "/home/ann/.config/prog/prog.CFG", true},
        {"bin/prog", nullptr, "/home/ann/", "/home/ann/.config/prog/prog.CFG", true},
        {"bin/prog", "", "/home/ann", "/home/ann/.config/prog/prog.CFG", true},
        {"bin/prog", "relative/conf", "/home/ann", "/home/ann/.config/prog/prog.CFG", true},
        {"bin/prog", nullptr, "/", "/.config/prog/prog.CFG", true},
        // No usable place of the user's: beside the program, where the sample then fails.
        {"bin/prog", nullptr, nullptr, "@/bin/prog.CFG", false},
        {"bin/prog", "conf", "home", "@/bin/prog.CFG", false},
        // A file (or any name) beside the program wins, also in a locked directory.
        {"taken/prog", "/conf", "/home/ann", "@/taken/prog.CFG", false},
        {"dangling/prog", "/conf", "/home/ann", "@/dangling/prog.CFG", false},
        // A copy in a directory of its own keeps its file beside it.
        {"own/prog", "/conf", "/home/ann", "@/own/prog.CFG", false},
    };
    const std::string root = dir.path();
    const int failed = runUnprivileged([&] {
        int index = 1;
        for (const LocationCase& c : cases) {
            const ProgramPath program = ProgramPath::split(root + "/" + c.program);
            const ConfigurationLocation found =
                ConfigurationLocation::find(program, c.configHome, c.home);
            const std::string file = expand(c.file, root);
            // Keeps the text through the last slash: "/conf/prog/prog.CFG" gives "/conf/prog/".
            const std::string directory = file.substr(0, file.rfind('/') + 1);
            // A failed EXPECT in a child process would be recorded there and not in the parent, so
            // a mismatch is returned as a number.
            if (found.file != file || found.directory != directory ||
                found.inUserDirectory != c.inUserDirectory)
                return index;
            ++index;
        }
        return 0;
    });
    EXPECT_EQ(failed, 0) << "first case that failed, counted from 1";
}

TEST(ConfigurationLocationTest, ProgramWithoutDirectoryLooksAtTheCurrentOne) {
    TempDir dir;
    const std::string locked = lockedDirectory(dir, "cwd");
    ASSERT_FALSE(locked.empty());
    const int result = runUnprivileged([&] {
        // Changing directory inside the child leaves the test process where it was. The result 10
        // tells this failure from a wrong location, which gives 1.
        if (::chdir(locked.c_str()) != 0)
            return 10;
        const ConfigurationLocation found =
            ConfigurationLocation::find(ProgramPath::split("prog"), "/conf", nullptr);
        return found.file == "/conf/prog/prog.CFG" ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
}

class InstalledProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No prog is created in bin; the tests need just its path, from which the configuration's
        // name is derived.
        program = lockedDirectory(dir, "bin") + "/prog";
        home = childsDirectory(dir, "home");
        ASSERT_FALSE(home.empty());
    }

    // Runs the console phase in the unprivileged child with the given environment; check
    // sees its output and gives the child's result.
    int start(const char* configHome,
              const std::function<int(const std::string& out, const std::string& err)>& check) {
        return runUnprivileged([&] {
            ::setenv("HOME", home.c_str(), 1);
            // A value inherited from whoever runs the tests would otherwise decide the location,
            // so null has to remove the variable.
            if (configHome == nullptr)
                ::unsetenv("XDG_CONFIG_HOME");
            else
                ::setenv("XDG_CONFIG_HOME", configHome, 1);
            // Starts from the defaults, where configurationFound is true; a check that sees false
            // therefore knows that readConfiguration cleared it. The change stays in the child,
            // which is why check runs there too.
            settings = Settings{};
            // One empty line answers the "Press Enter." prompt.
            std::istringstream input("\n");
            std::ostringstream output;
            std::ostringstream errors;
            readConfiguration(program, input, output, errors);
            return check(output.str(), errors.str());
        });
    }

    static std::string missingText(const std::string& file) {
        return file +
               " not found.\nCreating a sample.\nEdit it and run prog again.\nPress Enter.\n";
    }

    TempDir dir;
    std::string program;
    std::string home;
};

TEST_F(InstalledProgramTest, SampleGoesIntoTheNewUserDirectoryAndIsReadFromThere) {
    // Neither conf nor deeper exists yet, so the start has to create three levels, down to prog.
    const std::string configHome = home + "/conf/deeper";
    const std::string file = configHome + "/prog/prog.CFG";
    EXPECT_EQ(start(configHome.c_str(),
                    [&](const std::string& out, const std::string& err) {
                        // The return codes 1, 2 and 3 name the step that failed, since the parent
                        // sees nothing but the number.
                        if (settings.configurationFound)
                            return 1;
                        if (out != missingText(file))
                            return 2;
                        return err.empty() ? 0 : 3;
                    }),
              0);
    EXPECT_EQ(dir.read("home/conf/deeper/prog/prog.CFG"), expectedSample);
    EXPECT_FALSE(dir.exists("bin/prog.CFG"));
    for (const char* level : {"home/conf", "home/conf/deeper", "home/conf/deeper/prog"}) {
        struct stat status {};
        ASSERT_EQ(::stat(dir.file(level).c_str(), &status), 0) << level;
        // The mask drops the file type bits. The directories made on the way must be closed to
        // other users too, not just the last one.
        EXPECT_EQ(status.st_mode & 0777, 0700u) << level;
    }

    // The next start reads it; the sample's directories are its own.
    EXPECT_EQ(start(configHome.c_str(),
                    [](const std::string& out, const std::string&) {
                        // Empty output shows that the sample was not announced a second time.
                        if (!settings.configurationFound || !out.empty())
                            return 1;
                        return std::strcmp(settings.RECPATH, "/elm/received/") == 0 ? 0 : 2;
                    }),
              0);
}

TEST_F(InstalledProgramTest, EmptyDirectoriesMeanTheConfigurationsDirectory) {
    const std::string directory = home + "/.config/prog/";
    ASSERT_EQ(::mkdir((home + "/.config").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(directory.c_str(), 0755), 0);
    // RECPATH is present but empty and SENDPATH is absent; both must end up as the directory of
    // this file, not that of the program. A carriage return left on the lines would spoil both
    // values.
    dir.write("home/.config/prog/prog.CFG", "USER=Ann\r\nRECPATH=\r\n");
    EXPECT_EQ(start(nullptr,
                    [&](const std::string& out, const std::string&) {
                        if (!settings.configurationFound || !out.empty())
                            return 1;
                        if (std::strcmp(settings.USER, "Ann") != 0)
                            return 2;
                        // directory is a std::string, so this compares contents; USER above is
                        // compared with a literal and needs strcmp.
                        if (settings.RECPATH != directory)
                            return 3;
                        return settings.SENDPATH == directory ? 0 : 4;
                    }),
              0);
}

TEST_F(InstalledProgramTest, FileBesideTheProgramStillWins) {
    // Unlocks bin for the write and locks it again, so that the file wins by being there and not
    // because the directory is writable.
    ASSERT_EQ(::chmod(dir.file("bin").c_str(), 0755), 0);
    dir.write("bin/prog.CFG", "USER=beside\n");
    ASSERT_EQ(::chmod(dir.file("bin").c_str(), 0555), 0);
    EXPECT_EQ(start(nullptr,
                    [&](const std::string&, const std::string&) {
                        if (!settings.configurationFound)
                            return 1;
                        if (std::strcmp(settings.USER, "beside") != 0)
                            return 2;
                        return settings.RECPATH == dir.file("bin/") ? 0 : 3;
                    }),
              0);
    EXPECT_FALSE(dir.exists("home/.config"));
}

TEST_F(InstalledProgramTest, UserDirectoryThatCannotBeMadeReportsTheFailedSample) {
    const std::string locked = lockedDirectory(dir, "locked");
    const std::string file = locked + "/conf/prog/prog.CFG";
    // This path is absolute and therefore chosen, although nothing can be created under it. The
    // writable home is not tried instead, and the announcement still appears before the error.
    EXPECT_EQ(start((locked + "/conf").c_str(),
                    [&](const std::string& out, const std::string& err) {
                        if (settings.configurationFound)
                            return 1;
                        if (out != missingText(file))
                            return 2;
                        return err == "Creating sample configuration failed." ? 0 : 3;
                    }),
              0);
    EXPECT_FALSE(dir.exists("locked/conf"));
    EXPECT_FALSE(dir.exists("bin/prog.CFG"));
}

} // namespace
