// Every imported message opens in the program's reader with the body lines it had: read back
// through the messages collection, each body line comes as the reader gives lines (trimmed at
// the end, a long line in pieces of 510 characters).

#include "import_harness.h"

#include "mailbox/messages_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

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

struct Fixture {
    std::string mbox;
    // The body lines that each subject's message must show.
    std::map<std::string, std::vector<std::string>> expected;
};

// Body lines of every awkward kind: lengths around the piece limit, a carriage return at a
// piece's end, trailing blanks, "From " lines that the mbox quotes, empty lines.
std::vector<std::string> bodyOf(int n) {
    const std::size_t lengths[] = {0, 1, 72, 509, 510, 511, 1019, 1020, 1021, 1530, 2047};
    std::vector<std::string> body;
    const int lines = n % 7 == 3 ? 0 : 1 + n % 9;
    for (int i = 0; i < lines; ++i) {
        const std::size_t length = lengths[static_cast<std::size_t>(n + i) % std::size(lengths)];
        std::string line = letters(length);
        switch ((n + 2 * i) % 6) {
        case 1:
            line = "From " + line; // quoted in the mbox, unquoted again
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
        default:
            break;
        }
        body.push_back(line);
    }
    if (n % 5 == 0)
        body.push_back(""); // an empty last line of its own
    return body;
}

Fixture makeFixture(int messages) {
    Fixture fixture;
    for (int n = 0; n < messages; ++n) {
        const bool crlf = n % 2 == 1;
        const std::string end = crlf ? "\r\n" : "\n";
        const std::string subject = "m" + std::to_string(n);
        std::string& mbox = fixture.mbox;
        mbox += "From sender@example.org Mon Jan  1 00:00:00 2024" + end;
        mbox += "From: Sender <sender@example.org>" + end;
        mbox += "Subject: " + subject + end;
        mbox += "Date: Mon, " + std::to_string(1 + n % 28) + " Jan 2024 10:00:00 +0000" + end;
        if (n % 4 == 0)
            mbox += "Content-Length: 3" + end; // wrong, replaced
        if (n % 6 == 4)
            mbox += "X-Long: " + letters(250) + " " + letters(251) + end; // folded
        mbox += end;
        std::vector<std::string>& lines = fixture.expected[subject];
        const std::vector<std::string> body = bodyOf(n);
        for (const std::string& line : body) {
            const bool quoted = line.rfind("From ", 0) == 0 || line.rfind(">From ", 0) == 0;
            mbox += (quoted ? ">" : "") + line + end;
            for (const std::string& piece : readerLines(crlf ? line + "\r" : line))
                lines.push_back(piece);
        }
        if (body.empty())
            lines.push_back(""); // an empty body becomes one empty line
        mbox += end;             // the empty line before the next envelope
    }
    return fixture;
}

TEST(ImportRoundTripTest, EveryBodyReadsBackAsItWas) {
    TempDir dir;
    constexpr int messages = 90;
    const Fixture fixture = makeFixture(messages);
    dir.write("in.mbox", fixture.mbox);
    const ImportRun run = runImport(dir, {"in.mbox"}, "out.ELM");
    ASSERT_EQ(run.status, 0) << run.err;

    TMessagesCollection collection(dir.file("out.ELM"), [] { return false; });
    ASSERT_EQ(collection.messageCount(), messages);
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
            EXPECT_EQ((*info.loadedBodyLines())[k].text, expected[k]) << subject << " line " << k;
        info.releaseBodyLines();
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

    TMessagesCollection collection(dir.file("out.ELM"), [] { return false; });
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
