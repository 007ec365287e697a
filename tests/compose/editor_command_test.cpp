/*
 * Checks how the editor's argument list is put together: settingWords splits the settings for
 * extra arguments, and editorCommand places those words before and after the file's path. Nothing
 * is started, so the programs and paths named here need not exist.
 */
#include "compose/editor_command.h"

#include "compose_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Blanks and tabs separate words, and quotes only group: x"a b"y is the single word "xa by", and
// "" gives an empty word. An unclosed quote runs to the end, and shell characters such as $ and ;
// stay plain text.
TEST(SettingWords, SplitLikeACommandLine) {
    struct Case {
        const char* setting;
        Words words;
    };
    for (const Case& c :
         {Case{"", {}}, Case{" \t  ", {}}, Case{"-n", {"-n"}},
          Case{"+1  -c\tset", {"+1", "-c", "set"}}, Case{" lead trail ", {"lead", "trail"}},
          Case{"\"two words\" one", {"two words", "one"}}, Case{"x\"a b\"y", {"xa by"}},
          Case{"\"\"", {""}}, Case{"a \"\" b", {"a", "", "b"}}, Case{"\"open end", {"open end"}},
          Case{"$HOME;rm *", {"$HOME;rm", "*"}}}) {
        EXPECT_EQ(settingWords(c.setting), c.words) << c.setting;
    }
}

class EditorCommandTest : public ComposeTest {};

TEST_F(EditorCommandTest, TheEditorGetsThePreWordsThePathAndThePostWords) {
    struct Case {
        const char* pre;
        const char* post;
        Words expected;
    };
    const std::string path = "/send/ANN.001";
    setSetting(settings.EDITOR, "/usr/bin/editor");
    for (const Case& c :
         {Case{"", "", {"/usr/bin/editor", path}}, Case{"-n", "", {"/usr/bin/editor", "-n", path}},
          Case{"", "+set ft=mail", {"/usr/bin/editor", path, "+set", "ft=mail"}},
          Case{"-a -b", "-c \"d e\"", {"/usr/bin/editor", "-a", "-b", path, "-c", "d e"}}}) {
        // Both are set on each turn, even to "", so no words remain from the case before.
        setSetting(settings.EDITORPRE, c.pre);
        setSetting(settings.EDITORPOST, c.post);
        EXPECT_EQ(editorCommand(path), c.expected) << c.pre << " | " << c.post;
    }
}

TEST_F(EditorCommandTest, APathWithBlanksStaysOneArgument) {
    setSetting(settings.EDITOR, "/usr/bin/editor");
    EXPECT_EQ(editorCommand("/my send/ANN.001"), (Words{"/usr/bin/editor", "/my send/ANN.001"}));
}

} // namespace
