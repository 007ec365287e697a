// A message larger than the read window is counted first and read again to be written. When
// the input changes in between so that the second read does not find what the first counted,
// the message is reported and skipped like bad input, and the mailbox holds only whole
// messages: the ones before it, and those the input holds after it by then.

#include "import_harness.h"

#include "mailbox/messages_collection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::size_t window = 256;

const std::string before = "From a\nSubject: before\n\nfirst\n\n";
const std::string beforeOutput = "Subject: before\nContent-Length: 6\n\nfirst\n";
const std::string after = "From c\nSubject: after\n\nlast\n";
const std::string afterOutput = "Subject: after\nContent-Length: 5\n\nlast\n";

std::string bodyOf(int lines, const std::string& line) {
    std::string body;
    for (int i = 0; i < lines; ++i)
        body += line + "\n";
    return body;
}

// Twenty lines of 41 bytes: several windows.
const std::string line = letters(40);
const std::string largeBody = bodyOf(20, line);
const std::string large = "From b\nSubject: large\n\n" + largeBody + "\n";

struct ChangeCase {
    const char* name;
    std::string file;    // the input that changes, in the test's folder
    std::string text;    // as the first read finds it
    std::string changed; // as the second read finds it
    bool nextFile;       // a good message file follows as a second input
    std::string shown;   // the first line on standard error, after the folder's path
    int status;
    std::string out;    // standard output, with OUT for the output's path
    std::string output; // the mailbox written; empty when none is left
    // Each message read back from it: its subject and its body lines.
    std::vector<std::pair<std::string, std::vector<std::string>>> messages;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string changedText = ": the message changed while it was read; skipped\n";

const ChangeCase cases[] = {
    {"its body grew by a line, the message after it is still written",
     "in\x1b[1m.mbox",
     before + large + after,
     before + "From b\nSubject: large\n\n" + bodyOf(21, line) + "\n" + after,
     false,
     "/in\\x1b[1m.mbox: byte 31" + changedText,
     1,
     "2 messages written to OUT, 1 skipped\n",
     beforeOutput + afterOutput,
     {{"before", {"first"}}, {"after", {"last"}}}},
    {"the file was cut inside its body",
     "in.mbox",
     before + large + after,
     before + large.substr(0, 200),
     false,
     "/in.mbox: byte 31" + changedText,
     1,
     "1 message written to OUT, 1 skipped\n",
     beforeOutput,
     {{"before", {"first"}}}},
    {"it is the only message",
     "in.mbox",
     large,
     "From b\nSubject: large\n\n" + bodyOf(19, line),
     false,
     "/in.mbox: byte 0" + changedText,
     2,
     "0 messages written\n",
     "",
     {}},
    {"a message file grew, the next file is still written",
     "big.eml",
     "Subject: large\n\n" + largeBody,
     "Subject: large\n\n" + bodyOf(21, line),
     true,
     "/big.eml: byte 0" + changedText,
     1,
     "1 message written to OUT, 1 skipped\n",
     afterOutput,
     {{"after", {"last"}}}},
    // The second read checks the count and where the message ends, not the text: other text
    // of the same count is written as the second read found it, whole.
    {"the text changed but not its count",
     "in.mbox",
     before + large + after,
     before + "From b\nSubject: large\n\n" + bodyOf(20, letters(39) + "!") + "\n" + after,
     false,
     "",
     0,
     "3 messages written to OUT\n",
     beforeOutput + "Subject: large\nContent-Length: 820\n\n" + bodyOf(20, letters(39) + "!") +
         afterOutput,
     {{"before", {"first"}},
      {"large", std::vector<std::string>(20, letters(39) + "!")},
      {"after", {"last"}}}},
};

class ImportChangedInputTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ImportChangedInputTest, SkipsTheMessageAndWritesOnlyWholeOnes) {
    const ChangeCase& c = GetParam();
    TempDir dir;
    dir.write(c.file, c.text);
    ImportOptions options;
    options.inputs = {dir.file(c.file)};
    if (c.nextFile) {
        dir.write("next.eml", "Subject: after\n\nlast\n");
        options.inputs.push_back(dir.file("next.eml"));
    }
    options.output = dir.file("out.ELM");
    options.readWindow = window;
    int reads = 0;
    options.beforeSecondRead = [&] {
        if (reads++ == 0)
            dir.write(c.file, c.changed);
    };
    const ImportRun run = runImport(options);

    EXPECT_EQ(reads, 1);
    EXPECT_EQ(run.err, c.shown.empty() ? "" : "wrenquill-import: " + dir.path() + c.shown);
    EXPECT_EQ(run.status, c.status);
    std::string out = c.out;
    if (const std::size_t at = out.find("OUT"); at != std::string::npos)
        out.replace(at, 3, dir.file("out.ELM"));
    EXPECT_EQ(run.out, out);
    if (c.output.empty()) {
        EXPECT_FALSE(dir.exists("out.ELM"));
        return;
    }
    EXPECT_EQ(dir.read("out.ELM"), c.output);

    TMessagesCollection collection(
        dir.file("out.ELM"), [] { return false; }, nullptr);
    ASSERT_EQ(collection.messageCount(), static_cast<std::int32_t>(c.messages.size()));
    std::vector<std::int32_t> fileOrder(c.messages.size());
    for (std::size_t n = 0; n < fileOrder.size(); ++n)
        fileOrder[n] = static_cast<std::int32_t>(n);
    std::sort(fileOrder.begin(), fileOrder.end(), [&](std::int32_t a, std::int32_t b) {
        return collection.messageAt(a).headerOffset() < collection.messageAt(b).headerOffset();
    });
    for (std::size_t n = 0; n < fileOrder.size(); ++n) {
        const auto& [subject, lines] = c.messages[n];
        const std::int32_t index = fileOrder[n];
        MessageInfo& info = collection.messageAt(index);
        ASSERT_TRUE(info.subject().has_value());
        EXPECT_EQ(*info.subject(), subject);
        ASSERT_EQ(info.bodyLineCount(), static_cast<std::int32_t>(lines.size())) << subject;
        collection.loadBodyLines(index, 0, info.bodyLineCount() - 1);
        ASSERT_TRUE(info.loadedBodyLines()) << subject;
        ASSERT_EQ(info.firstLoadedLine(), 0);
        for (std::size_t k = 0; k < lines.size(); ++k)
            EXPECT_EQ((*info.loadedBodyLines())[k].text, lines[k]) << subject << " line " << k;
        info.releaseBodyLines();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportChangedInputTest, ::testing::ValuesIn(cases));

} // namespace
