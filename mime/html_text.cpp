/*
 * Lays out an HTML document as plain lines of text. libxml2 builds the tree, and HtmlLayout walks
 * it once in document order, calling enter() on the way down and leave() on the way up. Text
 * gathers in one current line, which addWord() wraps and emit() hands to TextLines. Elements act
 * on it through shared state: blocks end it or ask for an empty line, quotes and list items push a
 * frame, and links remember their text until the address can follow. A line takes its prefix from
 * the frames when it starts, so frames change between lines.
 */
#include "mime/html_text.h"

#include "mime/mime_library.h"
#include "mime/printable_text.h"
#include "mime/text_lines.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Block { none, line, paragraph };

struct ElementRule {
    const char* name;
    Block block;
};

// How an element sets its content apart; elements not named here flow with the text.
constexpr ElementRule elementRules[] = {
    {"p", Block::paragraph},      {"h1", Block::paragraph},  {"h2", Block::paragraph},
    {"h3", Block::paragraph},     {"h4", Block::paragraph},  {"h5", Block::paragraph},
    {"h6", Block::paragraph},     {"pre", Block::paragraph}, {"blockquote", Block::paragraph},
    {"table", Block::paragraph},  {"hr", Block::paragraph},  {"ul", Block::paragraph},
    {"ol", Block::paragraph},     {"dl", Block::paragraph},  {"address", Block::paragraph},
    {"figure", Block::paragraph}, {"div", Block::line},      {"li", Block::line},
    {"tr", Block::line},          {"dt", Block::line},       {"dd", Block::line},
    {"section", Block::line},     {"article", Block::line},  {"header", Block::line},
    {"footer", Block::line},      {"nav", Block::line},      {"aside", Block::line},
    {"main", Block::line},        {"form", Block::line},     {"fieldset", Block::line},
    {"caption", Block::line},     {"center", Block::line},   {"body", Block::line},
    {"figcaption", Block::line},  {"details", Block::line},  {"summary", Block::line},
};

// Elements whose content is no text for the reader.
constexpr const char* droppedElements[] = {"script",   "style",  "head",   "title", "template",
                                           "noscript", "object", "iframe", "svg",   "math"};

bool named(const xmlNode* node, const char* name) {
    return node->name != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Elements are compared by exact name, in small letters as the HTML parser gives them. `lists` is
// the number of lists around the element, not counting the element itself.
Block blockOf(const xmlNode* node, int lists) {
    // A list inside a list item goes on the item's next line, not after an empty one.
    if (lists > 0 && (named(node, "ul") || named(node, "ol"))) {
        return Block::line;
    }
    for (const ElementRule& rule : elementRules) {
        if (named(node, rule.name)) {
            return rule.block;
        }
    }
    return Block::none;
}

bool dropped(const xmlNode* node) {
    for (const char* name : droppedElements) {
        if (named(node, name)) {
            return true;
        }
    }
    return false;
}

std::string attribute(const xmlNode* node, const char* name) {
    // xmlGetProp returns a copy that the caller has to free, so the value is taken over into a
    // string first.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) {
        return {};
    }
    std::string result(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return result;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Blanks of all kinds as one blank; a no-break space counts as a blank here too.
std::string collapsed(std::string_view text) {
    // Blanks at the ends are kept as one, because they may separate this text from a neighbouring
    // element's: two blanks, "a", a line feed and "b" become " a b".
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool noBreak = text.compare(i, 2, "\xC2\xA0") == 0;
        if (isSpace(text[i]) || noBreak) {
            space = true;
            i += noBreak ? 1 : 0;
            continue;
        }
        if (space) {
            out += ' ';
            space = false;
        }
        out += text[i];
    }
    if (space) {
        out += ' ';
    }
    return out;
}

// The address of a link as it is shown: none for an anchor in the page or a script, and no
// blanks, which a link cannot hold.
std::string shownAddress(std::string_view href) {
    std::string address;
    for (char c : href) {
        if (!isSpace(c)) {
            address += c;
        }
    }
    if (address.empty() || address[0] == '#' ||
        strncasecmp(address.c_str(), "javascript:", 11) == 0) {
        return {};
    }
    return address;
}

// The lines of one HTML document, built as its tree is walked.
class HtmlLayout {
public:
    HtmlLayout(TextLines& lines, TextCells cells) : lines_(lines), cells_(cells) {}

    void walk(xmlNode* root);

private:
    // A block that prefixes its lines: a quoted block ("> ") or a list item ("- " on its first
    // line, blanks on the others).
    struct Frame {
        std::string first;
        std::string rest;
        bool used = false;
    };

    void enter(xmlNode* node);
    void leave(xmlNode* node);
    void addText(std::string_view text);
    void addPreformatted(std::string_view text);
    void addWord(std::string_view word);
    void startLine();
    void endLine();
    void endParagraph();
    void breakLine();
    void setApart(Block block);
    void emit(const std::string& line);

    TextLines& lines_;
    TextCells cells_;
    std::string line_;
    // The width of line_ with its prefix; addPreformatted() does not add to it, as its lines are
    // not wrapped.
    int lineCells_ = 0;
    bool lineStarted_ = false;
    bool lineHasText_ = false;
    // A blank is owed before the next word; it is written only when that word lands on the same
    // line.
    bool spacePending_ = false;
    // Set at both ends of a paragraph but written when the next line starts, so several in a row
    // give one empty line and the end of the document gives none.
    bool emptyLinePending_ = false;
    // Until a line has been written, a pending empty line is dropped, so a first paragraph does
    // not begin with one.
    bool anyLine_ = false;
    int preformatted_ = 0;
    std::vector<Frame> frames_;
    int lists_ = 0; // the lists around the text
    // The link being read: its address and whether it has shown text.
    std::string linkAddress_;
    std::string linkText_;
    bool inLink_ = false;
};

void HtmlLayout::walk(xmlNode* root) {
    // Iterative: a document may nest as deep as the parser lets it.
    xmlNode* node = root;
    while (node != nullptr) {
        bool descend = false;
        if (node->type == XML_ELEMENT_NODE) {
            if (!dropped(node)) {
                enter(node);
                descend = node->children != nullptr;
                // An element without children is left at once, since the climb below calls leave()
                // for parents only.
                if (!descend) {
                    leave(node);
                }
            }
        } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content != nullptr) {
                std::string_view text(reinterpret_cast<const char*>(node->content));
                if (preformatted_ > 0) {
                    addPreformatted(text);
                } else {
                    addText(text);
                }
            }
        }
        if (descend) {
            node = node->children;
            continue;
        }
        // Climbs from a last child and leaves each element on the way; reaching the root ends the
        // walk. A dropped element is neither entered nor left, so the two calls stay paired.
        while (node != nullptr && node != root && node->next == nullptr) {
            node = node->parent;
            if (node != nullptr && node->type == XML_ELEMENT_NODE) {
                leave(node);
            }
        }
        node = node == nullptr || node == root ? nullptr : node->next;
    }
    endLine();
}

void HtmlLayout::enter(xmlNode* node) {
    // Comes before the changes below: the open line ends under the old prefix, and a list is
    // judged by the lists around it. leave() does the reverse, so a list gets the same answer at
    // both ends.
    setApart(blockOf(node, lists_));
    if (named(node, "br")) {
        breakLine();
    } else if (named(node, "pre")) {
        ++preformatted_;
    } else if (named(node, "blockquote")) {
        frames_.push_back({"> ", "> "});
    } else if (named(node, "ul") || named(node, "ol")) {
        ++lists_;
    } else if (named(node, "li")) {
        // An item inside an item is indented by the outer one's blanks.
        frames_.push_back({"- ", "  "});
    } else if (named(node, "td") || named(node, "th")) {
        // Cells of a row share a line with a blank between them; the first gets none, since its
        // row has just ended the line before.
        spacePending_ = lineHasText_;
    } else if (named(node, "img")) {
        const std::string alt = collapsed(attribute(node, "alt"));
        if (!alt.empty() && alt != " ") {
            addText("[" + alt + "]");
        }
    } else if (named(node, "a") && !inLink_) {
        inLink_ = true;
        linkAddress_ = shownAddress(attribute(node, "href"));
        linkText_.clear();
    }
}

void HtmlLayout::leave(xmlNode* node) {
    if (named(node, "pre")) {
        --preformatted_;
    } else if (named(node, "blockquote") || named(node, "li")) {
        endLine();
        if (!frames_.empty()) {
            frames_.pop_back();
        }
    } else if (named(node, "ul") || named(node, "ol")) {
        lists_ = lists_ > 0 ? lists_ - 1 : 0;
    } else if (named(node, "a") && inLink_) {
        inLink_ = false;
        // The address once: not again when the text already is the address.
        std::string text = collapsed(linkText_);
        while (!text.empty() && text.front() == ' ') {
            text.erase(0, 1);
        }
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        // For a mailto: link, text equal to the bare address counts as the address too.
        const bool mailto = strncasecmp(linkAddress_.c_str(), "mailto:", 7) == 0;
        const std::string bare = mailto ? linkAddress_.substr(7) : linkAddress_;
        if (!linkAddress_.empty() && text != linkAddress_ && text != bare) {
            // inLink_ is already false, so the address does not count as link text. shownAddress()
            // took out its blanks, so it stays one word and is not broken across lines.
            addText(" <" + linkAddress_ + ">");
        }
    }
    setApart(blockOf(node, lists_));
}

// Takes one text node, which may begin or end in the middle of a word: addWord() puts a blank in
// only when one is pending, so "a" followed by a bold "b" gives "ab".
void HtmlLayout::addText(std::string_view text) {
    if (inLink_) {
        linkText_ += text;
    }
    const std::string words = collapsed(text);
    std::size_t pos = 0;
    while (pos < words.size()) {
        if (words[pos] == ' ') {
            // At the start of a line the blank is dropped.
            spacePending_ = lineHasText_;
            ++pos;
            continue;
        }
        const std::size_t end = std::min(words.find(' ', pos), words.size());
        addWord(std::string_view(words).substr(pos, end - pos));
        pos = end;
    }
}

// Keeps blanks as they are and does not wrap. Each line feed goes through breakLine(), so "a", two
// line feeds and "b" give three lines, the middle one empty but for its prefix.
void HtmlLayout::addPreformatted(std::string_view text) {
    if (inLink_) {
        linkText_ += text;
    }
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view part = text.substr(0, end);
        if (!part.empty()) {
            startLine();
            line_ += part;
            lineHasText_ = true;
        }
        if (end == std::string_view::npos) {
            return;
        }
        breakLine();
        text.remove_prefix(end + 1);
    }
}

void HtmlLayout::addWord(std::string_view word) {
    const int wordCells = cells_(word);
    const int needed = (spacePending_ ? 1 : 0) + wordCells;
    // With 67 cells on the line, a blank and a word of 4 make 72 and fit; with 68 the word starts
    // a new line. A word wider than the limit gets a line of its own and is not cut.
    if (lineHasText_ && lineCells_ + needed > HtmlText::wrapWidth) {
        endLine();
    }
    startLine();
    if (spacePending_ && lineHasText_) {
        line_ += ' ';
        ++lineCells_;
    }
    spacePending_ = false;
    line_ += word;
    lineCells_ += wordCells;
    lineHasText_ = true;
}

void HtmlLayout::startLine() {
    if (lineStarted_) {
        return;
    }
    // Written before the prefixes are added, so the empty line has none, even inside a quoted
    // block.
    if (emptyLinePending_ && anyLine_) {
        emit({});
    }
    emptyLinePending_ = false;
    lineStarted_ = true;
    line_.clear();
    // Outer frames come first. For an item inside an item that has already written a line, the
    // outer frame gives two blanks and the inner one "- ", so the line begins with "  - ".
    for (Frame& frame : frames_) {
        line_ += frame.used ? frame.rest : frame.first;
        frame.used = true;
    }
    lineCells_ = cells_(line_);
}

void HtmlLayout::endLine() {
    // A line with no text is forgotten here; breakLine() is the way to an empty one.
    if (lineStarted_ && lineHasText_) {
        emit(line_);
    }
    lineStarted_ = false;
    lineHasText_ = false;
    spacePending_ = false;
}

void HtmlLayout::endParagraph() {
    endLine();
    emptyLinePending_ = true;
}

void HtmlLayout::setApart(Block block) {
    if (block == Block::paragraph) {
        endParagraph();
    } else if (block == Block::line) {
        endLine();
    }
}

// Writes the line even when it holds just its prefix, unlike endLine(), so two "br" elements after
// a text leave an empty line.
void HtmlLayout::breakLine() {
    if (!lineHasText_) {
        startLine();
    }
    emit(line_);
    lineStarted_ = false;
    lineHasText_ = false;
    spacePending_ = false;
}

void HtmlLayout::emit(const std::string& line) {
    // An entity may name any character, a control one too.
    std::string printable;
    PrintableText::append(printable, line, PrintableText::Invalid::replace);
    lines_.addLine(printable);
    anyLine_ = true;
}

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

} // namespace

void HtmlText::append(std::string_view html, TextLines& lines, TextCells cells) {
    MimeLibrary::initialise();
    MimeLibrary::silenceXmlOnThisThread();
    // htmlReadMemory takes its length as an int; what lies beyond that is left out.
    if (html.size() > static_cast<std::size_t>(INT_MAX)) {
        html = html.substr(0, INT_MAX);
    }
    // The text is UTF-8 already: a <meta> naming another set must not change how it is read.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC;
    // Owns the tree, so the nodes that the layout walks live no longer than this.
    std::unique_ptr<xmlDoc, DocumentFree> document(
        htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", options));
    if (!document) {
        return;
    }
    xmlNode* root = xmlDocGetRootElement(document.get());
    if (root == nullptr) {
        return;
    }
    HtmlLayout layout(lines, cells);
    layout.walk(root);
}
