/*
 * Checks how the send script is read back into a map from file name to recipients. parse works on
 * text, while read and fromDescriptor get that text from a file and return nullopt when it cannot
 * be read. A script that does not exist is no failure: it gives entries that name nothing.
 */
#include "compose/script_entries.h"
#include "compose/send_directory.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The recipients that the script gives a file, "(none)" when no line names it.
std::string recipientsIn(const ScriptEntries& entries, const std::string& name) {
    const std::string* recipients = entries.recipientsOf(name);
    return recipients != nullptr ? *recipients : "(none)";
}

TEST(ScriptEntries, EachLineNamesTheFileAfterItsLastRedirection) {
    // The last "<" splits a line, so "mail odd<name <ANN.004" gives ANN.004 the recipients
    // "odd<name". Blanks and tabs around the name and around the recipients are dropped. Lines
    // without "<", or with nothing after it, name no file.
    const ScriptEntries entries = ScriptEntries::parse("mail a@x.org <ANN.001\r\n"
                                                       "mail a@x.org b@y.org <ANN.002\r\n"
                                                       "mail c@z.org <  ANN.003 \t\r\n"
                                                       "echo no file here\r\n"
                                                       "mail d@z.org <\r\n"
                                                       "\r\n"
                                                       "mail odd<name <ANN.004\r\n"
                                                       "  mail  e@z.org   <ANN.005\n"
                                                       "mail f@z.org <ANN.001\r\n"
                                                       "mail g@z.org <ANN.006");
    const struct {
        const char* name;
        const char* recipients;
    } cases[] = {
        // The last line that names a file gives its recipients.
        {"ANN.001", "f@z.org"},
        {"ANN.002", "a@x.org b@y.org"},
        {"ANN.003", "c@z.org"},
        {"ANN.004", "odd<name"},
        {"ANN.005", "e@z.org"},
        // A last line without a line end counts too.
        {"ANN.006", "g@z.org"},
        {"ANN.007", "(none)"},
        {"ann.001", "(none)"},
        {"", "(none)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recipientsIn(entries, c.name), c.recipients) << c.name;
        // names must agree with recipientsOf for each row. The row "ann.001" shows that upper and
        // lower case differ, and the empty name must not match the line that ends in "<".
        EXPECT_EQ(entries.names(c.name), std::string(c.recipients) != "(none)") << c.name;
    }
}

TEST(ScriptEntries, AScriptLargerThanOneReadIsReadWhole) {
    TempDir dir;
    // Lines of 30 bytes: some of them cross the 64 KiB pieces the script is read in.
    std::string text;
    // The text fills more than two whole pieces, and a piece is not a multiple of the line length.
    // A reader that parsed each piece separately would lose or garble the entries at the joins.
    for (int i = 0; i < 5000; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "mail p%05d@example.org <F.%04d\r\n", i, i);
        text += line;
    }
    dir.write("distrib.x", text);
    const std::optional<ScriptEntries> entries =
        ScriptEntries::read(SendDirectory(dir.path() + "/"));
    ASSERT_TRUE(entries);
    for (int i = 0; i < 5000; ++i) {
        char name[16];
        char who[32];
        std::snprintf(name, sizeof name, "F.%04d", i);
        std::snprintf(who, sizeof who, "p%05d@example.org", i);
        // ASSERT stops at the first wrong entry; otherwise one misread could print thousands of
        // failures.
        ASSERT_EQ(recipientsIn(*entries, name), who) << name;
    }
}

TEST(ScriptEntries, AMissingScriptNamesNothingAndOneThatCannotBeReadIsSaid) {
    TempDir dir;
    const SendDirectory directory(dir.path() + "/");
    std::optional<ScriptEntries> entries = ScriptEntries::read(directory);
    ASSERT_TRUE(entries);
    EXPECT_FALSE(entries->names("ANN.001"));
    // A link is not read through.
    dir.write("theirs", "mail a@b <ANN.001\r\n");
    // The target is readable and holds a valid line, so the refusal can only come from the link
    // itself.
    ASSERT_EQ(::symlink(dir.file("theirs").c_str(), dir.file("distrib.x").c_str()), 0);
    EXPECT_FALSE(ScriptEntries::read(directory));
    // Nor is a directory of that name a script.
    ASSERT_EQ(::unlink(dir.file("distrib.x").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("distrib.x").c_str(), 0755), 0);
    EXPECT_FALSE(ScriptEntries::read(directory));
    EXPECT_FALSE(ScriptEntries::fromDescriptor(-1));
}

} // namespace
