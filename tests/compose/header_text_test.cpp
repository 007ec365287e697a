#include "compose/header_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string text;
    std::string written;
};

TEST(HeaderTextForFile, ControlCharactersBecomeBlanksAndEveryOtherByteStays) {
    const Case cases[] = {
        {"plain text", "plain text"},
        {"", ""},
        // C0 controls other than tab, each one blank; tab and blank stay
        {std::string("a\0b", 3), "a b"},
        {"a\x01\x1f\x20\x21", "a  \x20\x21"},
        {"cr\rlf\nend", "cr lf end"},
        {"tab\tstays", "tab\tstays"},
        {"\x1b]0;title\x07", " ]0;title "},
        {"del\x7f~", "del ~"},
        // C1 controls written as UTF-8: one blank for the two bytes
        {"\xc2\x80|\xc2\x9b|\xc2\x9f", " | | "},
        // lone bytes 0x80 to 0x9F: one blank each; lone 0x7E..0xFF outside that stay
        {"\x80|\x9b|\x9f", " | | "},
        {"\xa0|\xff|\xc3", "\xa0|\xff|\xc3"},
        // valid UTF-8 keeps its bytes, also those in 0x80-0x9F of a longer sequence
        {"\xd1\x80\xd1\x9f", "\xd1\x80\xd1\x9f"},
        {"\xc2\xa0nbsp \xe2\x80\x8emark \xf0\x9f\x98\x80",
         "\xc2\xa0nbsp \xe2\x80\x8emark \xf0\x9f\x98\x80"},
        // an overlong form is no valid sequence: its bytes are lone bytes
        {"\xc0\x80", "\xc0 "},
        // a sequence cut short by the end
        {"end\xe2\x80", "end\xe2 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headerTextForFile(c.text), c.written) << c.text;
}

} // namespace
