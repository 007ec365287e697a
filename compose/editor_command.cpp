/*
 * Splits argument settings into words and builds the editor's argument list from them.
 */
#include "compose/editor_command.h"

#include "base/settings.h"

std::vector<std::string> settingWords(const char* setting) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char* p = setting; *p != '\0'; ++p) {
        const char c = *p;
        if (c == '"') {
            quoted = !quoted;
            // Set here too, so that "" counts as a word; -a "b c"d gives the two words -a and b
            // cd.
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to push it; an unclosed quote ends here too.
    if (inWord)
        words.push_back(word);
    return words;
}

std::vector<std::string> editorCommand(const std::string& fullPath) {
    // EDITOR is not split, so a path with blanks stays one argument.
    std::vector<std::string> argv{settings.EDITOR};
    for (std::string& word : settingWords(settings.EDITORPRE))
        argv.push_back(std::move(word));
    argv.push_back(fullPath);
    for (std::string& word : settingWords(settings.EDITORPOST))
        argv.push_back(std::move(word));
    return argv;
}
