/*
 * Pairs inputs with the text expected for them: byte counts shown as sizes, and file names derived
 * from names found in messages.
 */
#include "mime/part_size.h"
#include "mime/save_name.h"

#include <gtest/gtest.h>

namespace {

// The unit is chosen before rounding, so 1048575 bytes stay 1024 KB instead of becoming 1.0 MB,
// and a negative count reads as zero.
TEST(PartSizeTest, UnitsAreBinaryAndRoundedUp) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {2000, "2 KB"},
        {1048575, "1024 KB"},
        {1048576, "1.0 MB"},
        {1048577, "1.1 MB"},
        {1500000, "1.5 MB"}, // 1.430... rounded up
        {52428800, "50.0 MB"},
        {52428801, "50.1 MB"},
        {-5, "0 B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PartSize::text(c.bytes), c.text) << c.bytes;
    }
}

// Only what follows the last slash or backslash is kept; if that is empty, the number passed in
// makes the name, here part3.
TEST(SaveNameTest, ANameFromAMessageNeverLeavesTheChosenDirectory) {
    const struct {
        const char* name;
        const char* offered;
    } cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../.bashrc", "_bashrc"},
        {"/etc/passwd", "passwd"},
        {"C:\\Users\\ann\\notes.txt", "notes.txt"},
        {"-rf", "_rf"},
        {".hidden", "_hidden"},
        {"..", "_."},
        {"a\x1b[31mb", "a_[31mb"},
        {"tab\there", "tab_here"},
        {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
        {"bad\xFFname", "bad_name"},
        {"c1\xC2\x85", "c1_"},
        {"dir/", "part3"},
        {"", "part3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveName::offered(c.name, 3), c.offered) << c.name;
    }
}

TEST(SaveNameTest, ALongNameIsCutToWhatADirectoryHolds) {
    const std::string offered = SaveName::offered(std::string(300, 'x') + ".bin", 1);
    EXPECT_EQ(offered, std::string(255, 'x'));
    // Never inside a character.
    std::string accents;
    // Each character takes two bytes, so 127 of them fill 254 and the 128th would pass the limit
    // of 255.
    for (int i = 0; i < 200; ++i) {
        accents += "\xC3\xA9";
    }
    EXPECT_EQ(SaveName::offered(accents, 1).size(), 254u);
}

} // namespace
