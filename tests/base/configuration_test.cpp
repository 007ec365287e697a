/*
 * Writes small configuration files into temporary directories, reads them with loadConfiguration
 * and compares the resulting Settings and alias calls with literal values. In the table tests,
 * load creates the file and collects the results, and field picks the one setting a row is about.
 * The expected texts fix the parsing rules: which keyword a line belongs to, what is trimmed or
 * cut, how long a value may get and what an absent value becomes. Tests that need a special path
 * or current directory call loadConfiguration themselves.
 */
#include "base/configuration.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Aliases = std::vector<std::pair<std::string, std::string>>;

// Holds copies, so it can be examined after load's temporary directory is out of scope.
struct Loaded {
    bool found = false;
    Settings settings;
    Aliases aliases;
    std::string directory; // the program's directory, with '/'
};

Loaded load(const std::string& content) {
    TempDir dir;
    dir.write("prog.CFG", content);
    Loaded result;
    // Taken while dir still exists; tests compare it with RECPATH and SENDPATH, which end in a
    // slash.
    result.directory = dir.path() + "/";
    // The path names a program that was never created; the reader needs just the name to arrive at
    // prog.CFG. The lambda turns both pointers into strings at once, so they need not stay valid
    // after the call.
    result.found = loadConfiguration(dir.file("prog"), result.settings,
                                     [&result](const char* name, const char* address) {
                                         result.aliases.emplace_back(name, address);
                                     });
    return result;
}

// The field of a key, as a text; MULTIUSER as "0" or "1".
std::string field(const Settings& s, const std::string& key) {
    if (key == "MULTIUSER")
        return s.MULTIUSER ? "1" : "0";
    const std::pair<const char*, const char*> texts[] = {
        {"USER", s.USER},           {"MAILS", s.MAILS},          {"SIGN", s.SIGN},
        {"RECPATH", s.RECPATH},     {"SENDPATH", s.SENDPATH},    {"EDITOR", s.EDITOR},
        {"EDITORPRE", s.EDITORPRE}, {"EDITORPOST", s.EDITORPOST}};
    for (const auto& [name, text] : texts) {
        // key is a std::string, so this compares characters and not addresses.
        if (key == name)
            return text;
    }
    // A mistyped key in a table fails the test here; the empty text alone could match a row that
    // expects an empty value.
    ADD_FAILURE() << "no field " << key;
    return {};
}

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// Other tests lean on these values: a row for an ignored line expects the default user. The MAILS
// default has eight characters, one more than a value from a file may keep.
TEST(SettingsTest, BuiltInDefaults) {
    const Settings s;
    EXPECT_TRUE(s.MULTIUSER);
    EXPECT_TRUE(s.configurationFound);
    EXPECT_STREQ(s.USER, "Anonymous Wrenquill user");
    EXPECT_STREQ(s.MAILS, "YOURNAME");
    EXPECT_STREQ(s.SIGN, "");
    EXPECT_STREQ(s.RECPATH, "");
    EXPECT_STREQ(s.SENDPATH, "");
    EXPECT_STREQ(s.EDITOR, "/usr/bin/vi");
    EXPECT_STREQ(s.EDITORPRE, "");
    EXPECT_STREQ(s.EDITORPOST, "");
}

// content and expected are strings rather than literals because some rows build them with repeat.
// key names the field to look at, which may differ from the keyword in content.
struct FieldCase {
    const char* name;
    std::string content;
    const char* key;
    std::string expected;
};

// GoogleTest finds this by argument type and prints the row's name in messages instead of the
// bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigurationFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ConfigurationFieldTest, ReadsTheValue) {
    const FieldCase& c = GetParam();
    const Loaded loaded = load(c.content);
    // Stops here when the file was not found; otherwise rows that expect a default would pass
    // without any line having been read.
    ASSERT_TRUE(loaded.found);
    EXPECT_EQ(field(loaded.settings, c.key), c.expected);
}

// A keyword matches as a prefix and the more specific one goes first: EDITORPREX sets EDITORPRE,
// EDITORIAL sets EDITOR. It must start the line in capitals. The value follows the first "=", ends
// at the first ";" and is trimmed before it is cut to length: 38 letters plus " bc   " become 41
// characters after trimming, and the cut to 39 leaves the letters and one blank. Rows that expect
// an empty EDITOR or EDITORPOST from a repeated key set it first, so the later line has to do the
// emptying.
INSTANTIATE_TEST_SUITE_P(
    Keywords, ConfigurationFieldTest,
    ::testing::Values(
        FieldCase{"EditorPreIsItsOwnKey", "EDITORPRE=-n\n", "EDITORPRE", "-n"},
        FieldCase{"EditorPreLeavesEditor", "EDITORPRE=-n\n", "EDITOR", "/usr/bin/vi"},
        FieldCase{"EditorPostEmptied", "EDITORPOST=-a\nEDITORPOST=\n", "EDITORPOST", ""},
        FieldCase{"EditorPostLeavesEditor", "EDITORPOST=\n", "EDITOR", "/usr/bin/vi"},
        FieldCase{"EditorEmptied", "EDITOR=/bin/ed\nEDITOR=\n", "EDITOR", ""},
        FieldCase{"LongerKeywordByPrefix", "EDITORPREX=1\n", "EDITORPRE", "1"},
        FieldCase{"EditorPostByPrefix", "EDITORPOSTAL=2\n", "EDITORPOST", "2"},
        FieldCase{"OtherEditorWordsAreEditor", "EDITORIAL=3\n", "EDITOR", "3"},
        FieldCase{"LeadingBlankIgnored", " USER=Jim\n", "USER", "Anonymous Wrenquill user"},
        FieldCase{"LeadingTabIgnored", "\tUSER=Jim\n", "USER", "Anonymous Wrenquill user"},
        FieldCase{"LowerCaseIgnored", "user=Jim\n", "USER", "Anonymous Wrenquill user"},
        FieldCase{"CommentLineIgnored", ";USER=Jim\n# USER=Ann\n\n", "USER",
                  "Anonymous Wrenquill user"},
        FieldCase{"CommentCutAndTrimmed", "USER=   Jim Smith   ;me\n", "USER", "Jim Smith"},
        FieldCase{"CommentCutAtTheFirstOfSeveral", "USER=Jim;a;b ; c\n", "USER", "Jim"},
        FieldCase{"BlanksBeforeTheFirstOfSeveralCut", "EDITOR=/bin/ed ;; x;y\n", "EDITOR",
                  "/bin/ed"},
        FieldCase{"TabsAfterEqualsSkipped", "USER=\t \tJim\t\n", "USER", "Jim"},
        FieldCase{"KeywordIsAPrefix", "USERNAME=Jim\n", "USER", "Jim"},
        FieldCase{"NoEqualsGivesEmpty", "USER Jim\n", "USER", ""},
        FieldCase{"ValueAfterFirstEquals", "USER:x=y=z\n", "USER", "y=z"},
        FieldCase{"EqualsAfterBlank", "USER x = y\n", "USER", "y"},
        FieldCase{"SecondUserWins", "USER=Ann\nUSER=Bob\n", "USER", "Bob"},
        FieldCase{"UserCutTo39", "USER=" + repeat('u', 50) + "\n", "USER", repeat('u', 39)},
        FieldCase{"UserCutAfterTrimming", "USER=" + repeat('u', 38) + " bc   \n", "USER",
                  repeat('u', 38) + " "},
        FieldCase{"UserOnlyComment", "USER=;nobody\n", "USER", ""},
        FieldCase{"MailsCutTo7", "MAILS=ABCDEFGHIJ\n", "MAILS", "ABCDEFG"},
        FieldCase{"MailsDefaultWithSignature", "SIGN=ABCDEFGHIJ\n", "MAILS", "YOURNAME"},
        FieldCase{"MailsEightCut", "MAILS=YOURNAME\n", "MAILS", "YOURNAM"},
        FieldCase{"MailsTrimmed", "MAILS=ab ; c\n", "MAILS", "ab"},
        FieldCase{"EditorPreCutTo79", "EDITORPRE=" + repeat('p', 100) + "\n", "EDITORPRE",
                  repeat('p', 79)},
        FieldCase{"EditorPostCutTo79", "EDITORPOST=" + repeat('q', 80) + "\n", "EDITORPOST",
                  repeat('q', 79)},
        FieldCase{"EditorKeepsALongPath", "EDITOR=/" + repeat('e', 200) + "\n", "EDITOR",
                  "/" + repeat('e', 200)},
        FieldCase{"EditorCommentCut", "EDITOR=/usr/bin/nano ; mine\n", "EDITOR", "/usr/bin/nano"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The first character after the blanks decides: "0" means false, even in "01", and anything else,
// including nothing, means true. Since true is also the default, the rows from No to One set 0
// first; without that they would pass even if the second line were ignored.
INSTANTIATE_TEST_SUITE_P(
    MultiUser, ConfigurationFieldTest,
    ::testing::Values(FieldCase{"Zero", "MULTIUSER=0\n", "MULTIUSER", "0"},
                      FieldCase{"BlankThenZero", "MULTIUSER= 0\n", "MULTIUSER", "0"},
                      FieldCase{"TabThenZero", "MULTIUSER=\t0\n", "MULTIUSER", "0"},
                      FieldCase{"ZeroFirstOfMore", "MULTIUSER=01\n", "MULTIUSER", "0"},
                      FieldCase{"ZeroWithComment", "MULTIUSER=0;one user\n", "MULTIUSER", "0"},
                      FieldCase{"No", "MULTIUSER=0\nMULTIUSER=no\n", "MULTIUSER", "1"},
                      FieldCase{"SemicolonZero", "MULTIUSER=0\nMULTIUSER=;0\n", "MULTIUSER", "1"},
                      FieldCase{"Empty", "MULTIUSER=0\nMULTIUSER=\n", "MULTIUSER", "1"},
                      FieldCase{"NoEquals", "MULTIUSER=0\nMULTIUSER 0\n", "MULTIUSER", "1"},
                      FieldCase{"One", "MULTIUSER=0\nMULTIUSER=1\n", "MULTIUSER", "1"},
                      FieldCase{"Absent", "USER=x\n", "MULTIUSER", "1"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// SIGN lines are joined in file order, each with a line feed, and keep semicolons and trailing
// blanks; just the carriage return goes. The text holds 800 characters: three lines of 250 with
// their line feeds take 753, so 47 more fill it without a line feed, while 46 leave room for one.
// A line is read in pieces of at most 255 characters: "SIGN=" and 250 letters fill the first
// piece, and the rest counts as a new line, here one that sets USER.
INSTANTIATE_TEST_SUITE_P(
    Signature, ConfigurationFieldTest,
    ::testing::Values(
        FieldCase{"KeepsSemicolonAndBlanks", "SIGN=Best; regards \n", "SIGN", "Best; regards \n"},
        FieldCase{"BlanksAfterEqualsSkipped", "SIGN=  \tx\n", "SIGN", "x\n"},
        FieldCase{"EmptyLineAddsLineFeed", "SIGN=a\nSIGN=\nSIGN=b\n", "SIGN", "a\n\nb\n"},
        FieldCase{"FileOrder", "SIGN=one\nUSER=x\nSIGN=two\n", "SIGN", "one\ntwo\n"},
        FieldCase{"NoCrFromCrLf", "SIGN=a \r\nSIGN=b\r\n", "SIGN", "a \nb\n"},
        FieldCase{"LastLineWithoutLineEndOnce", "USER=a\nSIGN=last", "SIGN", "last\n"},
        FieldCase{"ThreeHundredCharacterLine",
                  "SIGN=" + repeat('s', 250) + "USER=" + repeat('u', 40) + "\n", "SIGN",
                  repeat('s', 250) + "\n"},
        FieldCase{"RestOfLongLineIsALineOfItsOwn",
                  "SIGN=" + repeat('s', 250) + "USER=" + repeat('u', 40) + "\n", "USER",
                  repeat('u', 39)},
        FieldCase{"FullSignatureHasNoLineFeed",
                  "SIGN=" + repeat('a', 250) + "\nSIGN=" + repeat('b', 250) +
                      "\nSIGN=" + repeat('c', 250) + "\nSIGN=" + repeat('d', 250) + "\nSIGN=z\n",
                  "SIGN",
                  repeat('a', 250) + "\n" + repeat('b', 250) + "\n" + repeat('c', 250) + "\n" +
                      repeat('d', 47)},
        FieldCase{"FillingExactlyGetsNoLineFeed",
                  "SIGN=" + repeat('a', 250) + "\nSIGN=" + repeat('b', 250) + "\nSIGN=" +
                      repeat('c', 250) + "\nSIGN=" + repeat('d', 47) + "\nSIGN=z\nSIGN=\n",
                  "SIGN",
                  repeat('a', 250) + "\n" + repeat('b', 250) + "\n" + repeat('c', 250) + "\n" +
                      repeat('d', 47)},
        FieldCase{"OneShortOfFullGetsTheLastLineFeed",
                  "SIGN=" + repeat('a', 250) + "\nSIGN=" + repeat('b', 250) +
                      "\nSIGN=" + repeat('c', 250) + "\nSIGN=" + repeat('d', 46) + "\nSIGN=z\n",
                  "SIGN",
                  repeat('a', 250) + "\n" + repeat('b', 250) + "\n" + repeat('c', 250) + "\n" +
                      repeat('d', 46) + "\n"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(ConfigurationDirectoryTest, DirectoriesAreFinishedWithASlash) {
    // The slash is added when missing and not doubled when present. The second value also shows
    // that comment and blank are cut before the last character is examined.
    const Loaded loaded = load("RECPATH=/var/mail\nSENDPATH=/var/out/ ; sent\n");
    EXPECT_STREQ(loaded.settings.RECPATH, "/var/mail/");
    EXPECT_STREQ(loaded.settings.SENDPATH, "/var/out/");
}

TEST(ConfigurationDirectoryTest, LetterCaseIsKept) {
    const Loaded loaded = load("RECPATH=c:\\Mail\nSENDPATH=/Home/Out\n");
    // A backslash does not count as a separator, so "/" is appended after a DOS style path too.
    EXPECT_STREQ(loaded.settings.RECPATH, "c:\\Mail/");
    EXPECT_STREQ(loaded.settings.SENDPATH, "/Home/Out/");
}

TEST(ConfigurationDirectoryTest, EmptyOrAbsentBecomesTheProgramsDirectory) {
    // The second value consists of blanks and a comment, so it is empty once both are cut and is
    // treated like the empty RECPATH.
    const Loaded loaded = load("RECPATH=\nSENDPATH=   ;nothing\n");
    EXPECT_EQ(loaded.settings.RECPATH, loaded.directory);
    EXPECT_EQ(loaded.settings.SENDPATH, loaded.directory);
    // A second load has a directory of its own, so its paths are compared with none.directory and
    // not with the first one.
    const Loaded none = load("USER=x\n");
    EXPECT_EQ(none.settings.RECPATH, none.directory);
    EXPECT_EQ(none.settings.SENDPATH, none.directory);
}

TEST(ConfigurationDirectoryTest, LongValueIsKeptWhole) {
    // Paths hold far more than a configuration line can give.
    const std::string value = "/" + repeat('r', 89);
    // "SENDPATH=" and 246 letters make 255 characters, the longest piece the reader takes at once.
    // The appended slash must still fit.
    const Loaded loaded = load("RECPATH=" + value + "\nSENDPATH=" + repeat('s', 246) + "\n");
    EXPECT_EQ(loaded.settings.RECPATH, value + "/");
    EXPECT_EQ(loaded.settings.SENDPATH, repeat('s', 246) + "/");
}

TEST(ConfigurationDirectoryTest, LongProgramDirectoryIsKeptWhole) {
    // Far longer than a configuration line, so only the path capacity bounds it.
    TempDir dir;
    std::string directory = dir.path();
    // Five levels of 201 characters, slash included, give 1005 besides the temporary directory.
    // One long name would not do, because common file systems limit a single name to 255 bytes.
    for (char c : {'a', 'b', 'c', 'd', 'e'}) {
        directory += "/" + repeat(c, 200);
        ASSERT_TRUE(std::filesystem::create_directory(directory));
    }
    ASSERT_GT(directory.size(), 1000u);
    {
        // The stream lives in a block of its own: leaving it closes the file, so the text is on
        // disk before loadConfiguration opens it.
        std::ofstream file(directory + "/prog.CFG");
        file << "RECPATH=\nUSER=deep\n";
    }
    Settings s;
    // No alias receiver is passed; the file has no ALIAS line.
    ASSERT_TRUE(loadConfiguration(directory + "/prog", s, {}));
    EXPECT_STREQ(s.USER, "deep");
    EXPECT_EQ(s.RECPATH, directory + "/");
    EXPECT_EQ(s.SENDPATH, directory + "/");
}

TEST(ConfigurationDirectoryTest, ProgramWithoutDirectoryMeansTheCurrentOne) {
    TempDir dir;
    dir.write("prog.CFG", "USER=x\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    Settings s;
    const bool found = loadConfiguration("prog", s, {});
    // Restored before the first ASSERT, which returns from the test on failure and would leave
    // later tests in the temporary directory.
    std::filesystem::current_path(before);
    ASSERT_TRUE(found);
    EXPECT_STREQ(s.USER, "x");
    // An empty program directory turns into "./", so that a file name can be appended to it as to
    // any other directory.
    EXPECT_STREQ(s.RECPATH, "./");
    EXPECT_STREQ(s.SENDPATH, "./");
}

// expected lists the calls in order, so a row also checks how often the receiver was called.
struct AliasCase {
    const char* name;
    std::string content;
    Aliases expected;
};

void PrintTo(const AliasCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigurationAliasTest : public ::testing::TestWithParam<AliasCase> {};

TEST_P(ConfigurationAliasTest, SplitsNameAndAddress) {
    const Loaded loaded = load(GetParam().content);
    ASSERT_TRUE(loaded.found);
    // Compares whole vectors: a missing, additional, repeated or reordered call fails the row.
    EXPECT_EQ(loaded.aliases, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationAliasTest,
    ::testing::Values(
        AliasCase{
            "Sample", "ALIAS=Sample=someone@example.com\n", {{"Sample", "someone@example.com"}}},
        AliasCase{
            "BlankBeforeSecondEqualsStays", "ALIAS=bob = bob@x.org\n", {{"bob ", "bob@x.org"}}},
        AliasCase{"NoSecondEquals", "ALIAS=bob\n", {{"bob", ""}}},
        AliasCase{"NoEqualsAtAll", "ALIAS bob\n", {{"", ""}}},
        AliasCase{"BlanksAfterBothEqualsSkipped",
                  "ALIAS= \tSample=\t some one@x; c  \n",
                  {{"Sample", "some one@x; c  "}}},
        AliasCase{"EmptyName", "ALIAS==x@y\n", {{"", "x@y"}}},
        AliasCase{"FurtherEqualsStayInTheAddress", "ALIAS=a=b=c\n", {{"a", "b=c"}}},
        AliasCase{
            "CrLfNotInTheAddress", "ALIAS=a=b@c\r\nALIAS=d=e\r\n", {{"a", "b@c"}, {"d", "e"}}},
        AliasCase{"KeywordIsAPrefix", "ALIASES=x=y\n", {{"x", "y"}}},
        AliasCase{"EveryLineInFileOrderEvenRepeated",
                  "ALIAS=ann=a@x\nUSER=u\nALIAS=bob=b@x\nALIAS=ann=other@x\n",
                  {{"ann", "a@x"}, {"bob", "b@x"}, {"ann", "other@x"}}},
        AliasCase{"LowerCaseKeywordIgnored", "alias=ann=a@x\n", {}}),
    [](const ::testing::TestParamInfo<AliasCase>& info) { return std::string(info.param.name); });

// Joins the same lines with the given line end, so the two files compared below differ in nothing
// else.
std::string allKeys(const char* lineEnd) {
    const char* lines[] = {"MULTIUSER=0 ; one",
                           "USER=Ann Example   ;me",
                           "MAILS=ANNEX",
                           "SIGN=Ann ",
                           "SIGN=",
                           "SIGN=ann@example.com",
                           "RECPATH=/srv/in",
                           "SENDPATH=/srv/out/",
                           "EDITOR=/usr/bin/nano",
                           "EDITORPRE=-w",
                           "EDITORPOST=+1 ",
                           "ALIAS=bob = bob@example.org ",
                           "ALIAS=team"};
    std::string content;
    for (const char* line : lines)
        content += std::string(line) + lineEnd;
    return content;
}

TEST(ConfigurationLineEndTest, CrLfAndLfReadTheSame) {
    const Loaded lf = load(allKeys("\n"));
    const Loaded crlf = load(allKeys("\r\n"));
    // Both results are held against the same literals; comparing them just with each other would
    // miss an error they share.
    for (const Loaded* loaded : {&lf, &crlf}) {
        const Settings& s = loaded->settings;
        EXPECT_FALSE(s.MULTIUSER);
        EXPECT_STREQ(s.USER, "Ann Example");
        EXPECT_STREQ(s.MAILS, "ANNEX");
        // The empty SIGN line gives the second line feed. A carriage return left over would show
        // up here, since SIGN keeps its trailing blanks.
        EXPECT_STREQ(s.SIGN, "Ann \n\nann@example.com\n");
        EXPECT_STREQ(s.RECPATH, "/srv/in/");
        EXPECT_STREQ(s.SENDPATH, "/srv/out/");
        EXPECT_STREQ(s.EDITOR, "/usr/bin/nano");
        EXPECT_STREQ(s.EDITORPRE, "-w");
        EXPECT_STREQ(s.EDITORPOST, "+1");
        // The blank after the address survives, while the one after EDITORPOST's value is trimmed.
        // "team" has no second "=" and gets an empty address.
        EXPECT_EQ(loaded->aliases, (Aliases{{"bob ", "bob@example.org "}, {"team", ""}}));
    }
}

TEST(ConfigurationLineEndTest, EmptyFileKeepsTheDefaults) {
    const Loaded loaded = load("");
    ASSERT_TRUE(loaded.found);
    const Settings defaults;
    EXPECT_EQ(loaded.settings.MULTIUSER, defaults.MULTIUSER);
    EXPECT_STREQ(loaded.settings.USER, defaults.USER);
    EXPECT_STREQ(loaded.settings.MAILS, defaults.MAILS);
    EXPECT_STREQ(loaded.settings.SIGN, "");
    EXPECT_STREQ(loaded.settings.EDITOR, defaults.EDITOR);
    // The directories are filled in even when no line mentions them, so they differ from the
    // built-in empty texts.
    EXPECT_EQ(loaded.settings.RECPATH, loaded.directory);
    EXPECT_TRUE(loaded.aliases.empty());
}

TEST(ConfigurationFileNameTest, ProgramsExtensionIsReplaced) {
    TempDir dir;
    dir.write("prog.CFG", "USER=from cfg\n");
    // A decoy: if the extension were kept, this file would be read and the wrong user would show
    // it.
    dir.write("prog.exe.CFG", "USER=wrong\n");
    Settings s;
    ASSERT_TRUE(loadConfiguration(dir.file("prog.exe"), s, {}));
    EXPECT_STREQ(s.USER, "from cfg");
}

TEST(ConfigurationFileNameTest, ExtensionIsCaseSensitive) {
    TempDir dir;
    dir.write("prog.cfg", "USER=lower\n");
    Settings s;
    // The file differs from the wanted name in letter case alone, so this needs a file system that
    // tells the cases apart.
    EXPECT_FALSE(loadConfiguration(dir.file("prog"), s, {}));
}

} // namespace
