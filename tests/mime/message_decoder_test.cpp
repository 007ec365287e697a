#include "mime/message_decoder.h"
#include "mime/mime_library.h"
#include "tv/cell_text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string dataPath(const std::string& name) {
    return std::string(WQ_TEST_DATA_DIR) + "/mime/" + name;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// A fixture message, open for reading.
class MessageFile {
public:
    explicit MessageFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {
        struct stat info {};
        if (fd_ >= 0 && ::fstat(fd_, &info) == 0) {
            size_ = info.st_size;
        }
    }
    ~MessageFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    MessageDecoder decoder() const { return MessageDecoder(fd_, 0, size_, cellWidth); }
    bool open() const { return fd_ >= 0; }

private:
    int fd_;
    std::int64_t size_ = 0;
};

std::string linesOf(const DecodedMessage& message) {
    std::string text;
    for (const BodyLine& line : message.lines) {
        text += line.text + '\n';
    }
    return text;
}

std::string partsOf(const DecodedMessage& message) {
    std::string text;
    for (const MessagePart& part : message.parts) {
        text += std::to_string(part.number) + '\t' + part.type + '\t' + part.name + '\t' +
                std::to_string(part.size) + '\n';
    }
    return text;
}

class DecodedFixtureTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { MimeLibrary::initialise(); }
};

// Each NAME.eml beside its NAME.txt, the lines that the rules give, written by hand, and for
// some a NAME.parts: number, type, name and size of every part.
TEST_P(DecodedFixtureTest, ShowsTheTextTheRulesGive) {
    const std::string name = GetParam();
    MessageFile file(dataPath(name + ".eml"));
    ASSERT_TRUE(file.open()) << name;
    std::optional<DecodedMessage> decoded = file.decoder().decode();
    ASSERT_TRUE(decoded.has_value()) << name;
    std::string expected;
    ASSERT_TRUE(readFile(dataPath(name + ".txt"), expected)) << name;
    EXPECT_EQ(linesOf(*decoded), expected) << name;
    std::string expectedParts;
    if (readFile(dataPath(name + ".parts"), expectedParts)) {
        EXPECT_EQ(partsOf(*decoded), expectedParts) << name;
    }
    // Every listed size is what saving the part writes.
    for (const MessagePart& part : decoded->parts) {
        std::string saved;
        const std::int64_t written =
            file.decoder().writePart(part.number, [&saved](std::string_view piece) {
                saved += piece;
                return true;
            });
        EXPECT_EQ(written, part.size) << name << " part " << part.number;
        EXPECT_EQ(static_cast<std::int64_t>(saved.size()), part.size) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DecodedFixtureTest,
                         ::testing::Values("qp-soft-breaks", "base64-lines", "iso-8859-1",
                                           "windows-1252", "koi8-r", "utf-8", "unknown-charset",
                                           "nested-multipart", "html-only", "bashrc-attachment",
                                           "unclosed-boundary", "deep-nesting", "python-msg-10",
                                           "python-msg-28", "python-msg-45"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
