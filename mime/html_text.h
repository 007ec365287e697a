#pragma once

#include <string_view>

class TextLines;

// The cells a text takes on screen; the views measure with the framework's rule.
using TextCells = int (*)(std::string_view text);

// An HTML part as text, through libxml2's HTML parser (which recovers from any input and
// decodes entities): block elements end lines, paragraphs wrap at 72 cells, list items begin
// with "- ", quoted blocks with "> ", a link keeps its text and shows its address once in
// angle brackets after it, an image its alternative text in brackets; scripts, styles and the
// document's head are dropped.
class HtmlText {
public:
    static constexpr int wrapWidth = 72;

    // Adds the lines of the UTF-8 HTML text to lines.
    static void append(std::string_view html, TextLines& lines, TextCells cells);
};
