#pragma once

#include <string>
#include <vector>

// The words of an argument setting, as a command line would have given them: blanks and tabs
// separate words, double quotes group words (and are dropped; "" is one empty word), and an
// empty setting gives no word.
std::vector<std::string> settingWords(const char* setting);

// The editor's argv: EDITOR, the words of EDITORPRE, the file's full path as one argument, the
// words of EDITORPOST. Started without a shell and without a search path.
std::vector<std::string> editorCommand(const std::string& fullPath);
