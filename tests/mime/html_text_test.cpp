/*
 * Checks how HTML turns into the plain lines a message window shows: block structure, link
 * addresses, wrapping, control characters and broken markup. The cases go through asText(), which
 * appends the HTML to a fresh TextLines with cellWidth as the measure, then takes the finished
 * lines and joins them. Expected texts therefore end each line with a line end, and an empty
 * string means no line at all. Each test calls MimeLibrary::initialise() before its first
 * conversion, so that it can also run alone.
 */
#include "mime/html_text.h"
#include "mime/mime_library.h"
#include "mime/text_lines.h"
#include "tv/cell_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A new TextLines for each call keeps indentation, quoting or a half-filled line of one case out
// of the next.
std::string asText(std::string_view html) {
    TextLines lines;
    HtmlText::append(html, lines, cellWidth);
    std::string text;
    for (const BodyLine& line : lines.take()) {
        text += line.text + '\n';
    }
    return text;
}

struct Case {
    const char* html;
    const char* text;
};

// Paragraphs and headings are set apart by a blank line, div and br only by a line end. No blank
// line is left at the start or the end of the text.
TEST(HtmlTextTest, ElementsGiveTheirLines) {
    MimeLibrary::initialise();
    const Case cases[] = {
        {"plain words", "plain words\n"},
        {"<p>one</p><p>two</p>", "one\n\ntwo\n"},
        {"<div>a</div><div>b</div>", "a\nb\n"},
        {"a<br>b<br><br>c", "a\nb\n\nc\n"},
        {"<h2>Title</h2>text", "Title\n\ntext\n"},
        {"<ul><li>a</li><li>b<ul><li>c</li></ul></li></ul>", "- a\n- b\n  - c\n"},
        {"<ol><li>first</li></ol>", "- first\n"},
        {"<blockquote><p>q1</p><p>q2</p></blockquote>", "> q1\n\n> q2\n"},
        {"<pre>  keep\n    this</pre>", "  keep\n    this\n"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc\n"},
        {"x<script>bad()</script><style>p{}</style>y", "xy\n"},
        {"<head><title>t</title></head><body>b</body>", "b\n"},
        {"&lt;&amp;&gt; &eacute; &#x263A;", "<&> é ☺\n"},
        {"<!-- a comment -->seen", "seen\n"},
        {"<img src=x alt=\"Logo\"> text", "[Logo] text\n"},
        {"  lots   of\n\tblanks  ", "lots of blanks\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asText(c.html), c.text) << c.html;
    }
}

// The address is left out when the link's text already is that address, with or without "mailto:",
// and when it is a "#" fragment or a javascript: one. A link without text shows the address alone,
// and a blank inside the address is dropped.
TEST(HtmlTextTest, ALinkShowsItsAddressOnce) {
    MimeLibrary::initialise();
    const Case cases[] = {
        {"<a href=\"https://a.example/x\">site</a>", "site <https://a.example/x>\n"},
        {"<a href=\"https://a.example/\">https://a.example/</a>", "https://a.example/\n"},
        {"<a href=\"mailto:me@a.example\">me@a.example</a>", "me@a.example\n"},
        {"<a href=\"mailto:me@a.example\">write</a>", "write <mailto:me@a.example>\n"},
        {"<a href=\"#top\">up</a>", "up\n"},
        {"<a href=\"javascript:go()\">go</a>", "go\n"},
        {"<a href=\"https://a.example/\"></a>", "<https://a.example/>\n"},
        {"<a href=\"https://a.example/a b\">x</a>", "x <https://a.example/ab>\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asText(c.html), c.text) << c.html;
    }
}

TEST(HtmlTextTest, ParagraphsWrapAtSeventyTwoCells) {
    MimeLibrary::initialise();
    const std::string word9 = "abcdefgh "; // 8 letters and a blank
    std::string html = "<p>";
    for (int i = 0; i < 10; ++i) {
        html += word9;
    }
    html += "</p>";
    // Eight words and their blanks take 71 cells; the ninth would pass 72.
    EXPECT_EQ(asText(html),
              "abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh\n"
              "abcdefgh abcdefgh\n");
    // Wide characters take two cells each: 36 of them fill a line.
    std::string wide = "<p>" + std::string();
    // 36 characters of 2 cells make exactly 72, so a full line is still allowed; the 37th, after a
    // blank, has to move down.
    for (int i = 0; i < 36; ++i) {
        wide += "\xE6\x97\xA5";
    }
    wide += " \xE6\x97\xA5</p>";
    // Offset 3 skips "<p>", and 36 * 3 counts bytes, as this character takes three bytes in UTF-8
    // but two cells.
    EXPECT_EQ(asText(wide), std::string(wide.substr(3, 36 * 3)) + "\n\xE6\x97\xA5\n");
    // A word longer than a line stands alone, whole.
    EXPECT_EQ(asText("<p>a " + std::string(80, 'x') + " b</p>"),
              "a\n" + std::string(80, 'x') + "\nb\n");
    // Inside a list item the continuation lines keep the item's indentation.
    std::string item = "<ul><li>";
    // With "- " seven words end at cell 2 + 7 * 9 - 1 = 64; the eighth would end at 73, so it
    // moves down with the ninth.
    for (int i = 0; i < 9; ++i) {
        item += word9;
    }
    item += "</li></ul>";
    // The item's "- " counts in the line's 72 cells.
    EXPECT_EQ(asText(item), "- abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh\n"
                            "  abcdefgh abcdefgh\n");
}

// The expected bytes EF BF BD are U+FFFD, here for U+0085 and DEL. Without its ESC, "[31m" is
// ordinary text and stays.
TEST(HtmlTextTest, EntitiesCannotAddControls) {
    MimeLibrary::initialise();
    // The parser drops what XML cannot hold (ESC); the other controls are replaced.
    EXPECT_EQ(asText("a&#27;[31mb &#x85; &#127;"), "a[31mb \xEF\xBF\xBD \xEF\xBF\xBD\n");
}

TEST(HtmlTextTest, BrokenMarkupStillGivesItsText) {
    MimeLibrary::initialise();
    // The stray </p> ends the paragraph although b and i are still open, so "after" begins a new
    // one and loses its leading blank.
    EXPECT_EQ(asText("<p>open <b>bold <i>both</p> after"), "open bold both\n\nafter\n");
    EXPECT_EQ(asText("</div></p>after"), "after\n");
    EXPECT_EQ(asText("1 < 2 and 3 > 2"), "1 < 2 and 3 > 2\n");
    EXPECT_EQ(asText(""), "");
    std::string deep;
    // Only the absence of an exception is checked here, not what becomes of "bottom".
    for (int i = 0; i < 5000; ++i) {
        deep += "<div>";
    }
    deep += "bottom";
    EXPECT_NO_THROW(asText(deep));
}

} // namespace
