// Every imported message opens in the program's reader with the body lines it had: read back
// through the messages collection, each body line comes as the reader gives lines (trimmed at
// the end, a long line in pieces of 510 characters).

#include "import_harness.h"

#include "mailbox/messages_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

constexpr std::size_t pieceLimit = 510;

// The lines the reader gives for one line of a file (without its line feed).
std::vector<std::string> readerLines(const std::string& line) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    do {
        std::string piece = line.substr(at, pieceLimit);
        while (!piece.empty() &&
               (piece.back() == ' ' || piece.back() == '\t' || piece.back() == '\r'))
            piece.pop_back();
        pieces.push_back(piece);
        at += pieceLimit;
    } while (at <= line.size());
    return pieces;
}

enum class Format { mboxo, mboxrd, eml };

const char* formatName(Format format) {
    switch (format) {
    case Format::mboxo:
        return "mboxo";
    case Format::mboxrd:
        return "mboxrd";
    case Format::eml:
        return "eml";
    }
    return "";
}

// A body line as the format writes it: the mbox kinds quote the lines that would be taken for
// envelope lines, mboxrd also those that look quoted already.
std::string written(Format format, const std::string& line) {
    std::size_t marks = 0;
    while (marks < line.size() && line[marks] == '>')
        ++marks;
    const bool fromLine = line.compare(marks, 5, "From ") == 0;
    if ((format == Format::mboxo && marks == 0 && fromLine) ||
        (format == Format::mboxrd && fromLine))
        return ">" + line;
    return line;
}

struct Fixture {
    // One mbox, or one .eml file a message.
    std::vector<std::string> files;
    // The body lines that each subject's message must show.
    std::map<std::string, std::vector<std::string>> expected;
};

// Body lines of every awkward kind: lengths around the piece limit, a carriage return at a
// piece's end, trailing blanks, lines that the mbox quotes, runs of '>' longer than a piece,
// empty lines.
std::vector<std::string> bodyOf(Format format, int n) {
    const std::size_t lengths[] = {0, 1, 72, 509, 510, 511, 1019, 1020, 1021, 1530, 2047};
    std::vector<std::string> body;
    const int lines = n % 7 == 3 ? 0 : 1 + n % 9;
    for (int i = 0; i < lines; ++i) {
        const std::size_t length = lengths[static_cast<std::size_t>(n + i) % std::size(lengths)];
        std::string line = letters(length);
        switch ((n + 2 * i) % 8) {
        case 1:
            line = "From " + line; // quoted in an mbox, unquoted again
            break;
        case 2:
            line += "   \t";
            break;
        case 3:
            if (line.size() > pieceLimit)
                line[pieceLimit - 1] = '\r'; // a carriage return inside a long line
            break;
        case 4:
            line = ">" + line;
            break;
        case 5:
            // mboxo cannot tell ">From " from a quoted "From ", but keeps ">>From ".
            line = (format == Format::mboxo ? ">>From " : ">From ") + line;
            break;
        case 6:
            line = std::string(600 + i, '>') + (n % 2 == 0 ? "From " : "Fro") + line;
            break;
        default:
            break;
        }
        body.push_back(line);
    }
    if (n % 5 == 0)
        body.push_back(""); // an empty last line of its own
    return body;
}

// A message of the fixture; smallHeader keeps its header to the subject, for tiny windows.
void addMessage(Fixture& fixture, Format format, const std::string& subject,
                const std::vector<std::string>& body, int n, bool smallHeader) {
    const bool crlf = n % 2 == 1;
    const std::string end = crlf ? "\r\n" : "\n";
    std::string text;
    if (format != Format::eml || n % 3 == 0)
        text += (smallHeader ? "From x" : "From sender@example.org Mon Jan  1 00:00:00 2024") + end;
    if (!smallHeader) {
        text += "From: Sender <sender@example.org>" + end;
        text += "Date: Mon, " + std::to_string(1 + n % 28) + " Jan 2024 10:00:00 +0000" + end;
        if (n % 4 == 0)
            text += "Content-Length: 3" + end; // wrong, replaced
        if (n % 6 == 4)
            text += "X-Long: " + letters(250) + " " + letters(251) + end; // folded
    }
    text += "Subject: " + subject + end + end;
    std::vector<std::string>& lines = fixture.expected[subject];
    for (const std::string& line : body) {
        text += written(format, line) + end;
        for (const std::string& piece : readerLines(crlf ? line + "\r" : line))
            lines.push_back(piece);
    }
    if (body.empty())
        lines.push_back(""); // an empty body becomes one empty line
    if (format == Format::eml) {
        fixture.files.push_back(text);
        return;
    }
    if (fixture.files.empty())
        fixture.files.emplace_back();
    fixture.files[0] += text + end; // the empty line before the next envelope
}

Fixture makeFixture(Format format, int messages, bool smallHeader = false) {
    Fixture fixture;
    for (int n = 0; n < messages; ++n)
        addMessage(fixture, format, "m" + std::to_string(n), bodyOf(format, n), n, smallHeader);
    // The last separator cut short: an mbox that ends in a carriage return.
    if (format != Format::eml && fixture.files[0].ends_with("\r\n"))
        fixture.files[0].pop_back();
    return fixture;
}

// The fixture's files in dir: in.mbox, or in/ with an .eml file a message.
std::string writeInput(const TempDir& dir, Format format, const Fixture& fixture) {
    if (format != Format::eml) {
        dir.write("in.mbox", fixture.files[0]);
        return "in.mbox";
    }
    EXPECT_EQ(::mkdir(dir.file("in").c_str(), 0755), 0);
    for (std::size_t i = 0; i < fixture.files.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "in/%05zu.eml", i);
        dir.write(name, fixture.files[i]);
    }
    return "in";
}

// Imports the fixture with the given window and reads every message back. The bytes written
// do not depend on the window either: a message read twice is written as one held whole.
void expectRoundTrip(Format format, const Fixture& fixture, std::size_t window) {
    TempDir dir;
    const std::string input = writeInput(dir, format, fixture);
    const bool mboxrd = format == Format::mboxrd;
    const ImportRun run = runImport(dir, {input}, "out.ELM", mboxrd, false, window);
    ASSERT_EQ(run.err, "");
    ASSERT_EQ(run.status, 0);
    if (window != MboxReader::defaultCapacity) {
        const ImportRun whole = runImport(dir, {input}, "whole.ELM", mboxrd);
        ASSERT_EQ(whole.status, 0);
        ASSERT_EQ(dir.read("out.ELM"), dir.read("whole.ELM"));
    }

    TMessagesCollection collection(
        dir.file("out.ELM"), [] { return false; }, nullptr);
    ASSERT_EQ(collection.messageCount(), static_cast<std::int32_t>(fixture.expected.size()));
    std::set<std::string> seen;
    for (std::int32_t i = 0; i < collection.messageCount(); ++i) {
        MessageInfo& info = collection.messageAt(i);
        ASSERT_TRUE(info.subject().has_value());
        const std::string subject(*info.subject());
        ASSERT_EQ(fixture.expected.count(subject), 1u) << subject;
        EXPECT_TRUE(seen.insert(subject).second) << subject;
        const std::vector<std::string>& expected = fixture.expected.at(subject);
        ASSERT_EQ(info.bodyLineCount(), static_cast<std::int32_t>(expected.size())) << subject;
        collection.loadBodyLines(i, 0, info.bodyLineCount() - 1);
        ASSERT_TRUE(info.loadedBodyLines()) << subject;
        ASSERT_EQ(info.firstLoadedLine(), 0);
        ASSERT_GE(info.loadedBodyLines()->size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ((*info.loadedBodyLines())[k].text, expected[k]) << subject << " line " << k;
        info.releaseBodyLines();
    }
}

struct WindowCase {
    Format format;
    std::size_t window;
    bool smallHeader;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << formatName(c.format) << " in a window of " << c.window
        << (c.smallHeader ? " bytes, small headers" : " bytes");
}

class ImportRoundTripTest : public ::testing::TestWithParam<WindowCase> {};

// Whether a message fits the window or is read twice, it reads back the same.
TEST_P(ImportRoundTripTest, EveryBodyReadsBackAsItWas) {
    const WindowCase& c = GetParam();
    expectRoundTrip(c.format, makeFixture(c.format, 90, c.smallHeader), c.window);
}

std::vector<WindowCase> windowCases() {
    std::vector<WindowCase> cases;
    for (Format format : {Format::mboxo, Format::mboxrd, Format::eml}) {
        for (std::size_t window : {std::size_t{1024}, std::size_t{1500}, std::size_t{4096},
                                   std::size_t{65536}, MboxReader::defaultCapacity})
            cases.push_back({format, window, false});
        for (std::size_t window = 64; window <= 80; ++window)
            cases.push_back({format, window, true});
        cases.push_back({format, 100, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Windows, ImportRoundTripTest, ::testing::ValuesIn(windowCases()));

// One message larger than the real window in each format, read twice, and a small one after it
// that must still be found.
TEST(ImportLargeMessageTest, AMessageLargerThanTheWindowReadsBackWhole) {
    for (Format format : {Format::mboxo, Format::mboxrd, Format::eml}) {
        SCOPED_TRACE(formatName(format));
        std::vector<std::string> body;
        std::size_t size = 0;
        for (int n = 0; size <= MboxReader::defaultCapacity + (1u << 20); ++n) {
            for (const std::string& line : bodyOf(format, n)) {
                body.push_back(line);
                size += line.size() + 1;
            }
        }
        Fixture fixture;
        addMessage(fixture, format, "large", body, 0, false);
        addMessage(fixture, format, "after", bodyOf(format, 1), 2, false);
        expectRoundTrip(format, fixture, MboxReader::defaultCapacity);
    }
}

// Many messages, so that the output's buffer fills and its list of pieces runs full many times
// over: every header and every body reads back as it was, in the file's order.
TEST(ImportRoundTripTest, TenThousandMessagesReadBackWhole) {
    TempDir dir;
    constexpr int messages = 10000;
    std::string mbox;
    std::vector<std::vector<std::string>> headers;
    std::vector<std::vector<std::string>> bodies;
    for (int n = 0; n < messages; ++n) {
        const std::string number = std::to_string(n);
        std::vector<std::string> header = {
            "From: u" + number + "@example.org", "Subject: message " + number,
            "X-Filler: " + letters(1 + static_cast<std::size_t>(n % 97))};
        std::vector<std::string> body;
        for (int line = 0; line <= n % 4; ++line)
            body.push_back("body " + number + " line " + std::to_string(line));
        mbox += "From u" + number + "@example.org Mon Jan  1 00:00:00 2024\n";
        for (const std::string& line : header)
            mbox += line + "\n";
        mbox += "\n";
        for (const std::string& line : body)
            mbox += line + "\n";
        mbox += "\n";
        std::int64_t length = 0;
        for (const std::string& line : body)
            length += static_cast<std::int64_t>(line.size()) + 1;
        header.push_back("Content-Length: " + std::to_string(length));
        headers.push_back(header);
        bodies.push_back(body);
    }
    dir.write("in.mbox", mbox);
    const ImportRun run = runImport(dir, {"in.mbox"}, "out.ELM");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "10000 messages written to " + dir.file("out.ELM") + "\n");

    TMessagesCollection collection(
        dir.file("out.ELM"), [] { return false; }, nullptr);
    ASSERT_EQ(collection.messageCount(), messages);
    std::vector<std::int32_t> fileOrder(static_cast<std::size_t>(messages));
    for (std::int32_t i = 0; i < messages; ++i)
        fileOrder[static_cast<std::size_t>(i)] = i;
    std::sort(fileOrder.begin(), fileOrder.end(), [&](std::int32_t a, std::int32_t b) {
        return collection.messageAt(a).headerOffset() < collection.messageAt(b).headerOffset();
    });
    for (std::size_t n = 0; n < fileOrder.size(); ++n) {
        const std::int32_t index = fileOrder[n];
        MessageInfo& info = collection.messageAt(index);
        collection.loadHeaderLines(index);
        ASSERT_TRUE(info.loadedHeaderLines()) << n;
        const std::vector<std::string> header(info.loadedHeaderLines()->begin(),
                                              info.loadedHeaderLines()->end());
        EXPECT_EQ(header, headers[n]) << "message " << n;
        collection.loadBodyLines(index, 0, info.bodyLineCount() - 1);
        ASSERT_TRUE(info.loadedBodyLines()) << n;
        std::vector<std::string> body;
        for (std::int32_t k = 0; k < info.bodyLineCount(); ++k)
            body.push_back((*info.loadedBodyLines())[static_cast<std::size_t>(k)].text);
        EXPECT_EQ(body, bodies[n]) << "message " << n;
        info.releaseBodyLines();
        info.releaseHeaderLines();
    }
}

} // namespace
