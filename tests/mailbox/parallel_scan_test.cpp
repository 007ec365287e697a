#include "mailbox/messages_collection.h"
#include "same_collection.h"
#include "tests/support/temp_mailbox.h"
#include "tools/mailbox_generator.h"
#include "tv/mem_mgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Read in binary mode so that CR LF line ends reach the test unchanged. A file that cannot be
// opened gives an empty string.
std::string fixture(const std::string& name) {
    std::ifstream in(fixturePath(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void expectSameWithHelpers(const std::string& bytes) {
    TempMailbox file(bytes);
    TMessagesCollection alone(file.path(), lowMemory, nullptr, 0);
    for (unsigned workers : {1u, 3u}) {
        SCOPED_TRACE(workers);
        TMessagesCollection helped(file.path(), lowMemory, nullptr, workers);
        expectSameCollection(alone, helped);
        // Small pieces: many hand-outs even in a small file, the last one short.
        for (std::uint32_t piece : {1u, 4u, 64u}) {
            SCOPED_TRACE(piece);
            TMessagesCollection inPieces(file.path(), lowMemory, nullptr, workers, nullptr, piece);
            expectSameCollection(alone, inPieces);
        }
    }
}

struct GeneratedCase {
    const char* name;
    MailboxGeneratorOptions options;
};

MailboxGeneratorOptions options(std::uint64_t seed, long messages, long maxBodyLines) {
    MailboxGeneratorOptions o;
    o.seed = seed;
    o.messages = messages;
    o.maxBodyLines = maxBodyLines;
    return o;
}

TEST(ParallelScanTest, HelpersGiveTheSameCollectionAsTheScanAlone) {
    // Many chunks of records, line ends of both kinds, long lines, wrong lengths, attachments.
    MailboxGeneratorOptions small = options(3, 10000, 5);
    MailboxGeneratorOptions lf = options(2, 3000, 30);
    lf.crlf = false;
    MailboxGeneratorOptions bytes = options(5, 3000, 40);
    bytes.longLinesPer10000 = 1000;
    bytes.fileBytes = true;
    MailboxGeneratorOptions attached = options(6, 500, 30);
    attached.attachmentsPer10000 = 3000;
    attached.attachmentMinLines = 60;
    attached.attachmentMaxLines = 400;
    for (const GeneratedCase& c :
         {GeneratedCase{"small", small}, GeneratedCase{"lf", lf},
          GeneratedCase{"file bytes", bytes}, GeneratedCase{"attachments", attached}}) {
        SCOPED_TRACE(c.name);
        expectSameWithHelpers(MailboxGenerator::generate(c.options));
    }
}

TEST(ParallelScanTest, OddFilesGiveTheSameCollection) {
    for (const char* name :
         {"crlf.ELM", "escapes.ELM", "expires.ELM", "mutated-crlf.ELM", "mutated-lf.ELM"}) {
        SCOPED_TRACE(name);
        expectSameWithHelpers(fixture(name));
    }
    expectSameWithHelpers("");
    expectSameWithHelpers("From: x\nContent-Length: 10");
    // This makes a single header of 40000 lines, about 729 kB, before the first length line. Its
    // folded lines hold "Subject:" after a space, so a scan that begins in the middle must not
    // take them for fields.
    std::string header;
    for (int i = 0; i < 20000; ++i) {
        header += "X-Line: value " + std::to_string(i) + "\n Subject: folded\n";
    }
    expectSameWithHelpers(header + "Subject: s\nContent-Length: 2\n\nab\n" + fixture("crlf.ELM"));
}

// The pass takes most header lines by their first byte alone when others recognise the
// fields: every first byte, lines around the piece limit and a length field left open before
// such a line must give what the scan alone gives.
TEST(ParallelScanTest, HeaderLinesOfEveryFirstByteGiveTheSameCollection) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        const char first = static_cast<char>(b);
        bytes += "From: someone\n";
        bytes += std::string(1, first) + "-Field: value\n";
        bytes += std::string(1, first) + "\n";
        bytes += "Content-Length: 4\n\nbody\n";
    }
    // An open length field closed by a plain line: its continuation sets no length.
    bytes += "From: a\nContent-Length:\nX-Other: y\n 7\n\n1234567\n";
    bytes += "From: b\nContent-Length:\n 7\n\n1234567\n";
    bytes += "From: c\nContent-Length: 3\nX-After: z\n 9\n\nabc\n";
    for (std::size_t length : {508u, 509u, 510u, 511u, 1200u}) {
        bytes += "From: d\nX-" + std::string(length - 2, 'a') + "\nContent-Length: 1\n\nz\n";
        bytes += "From: e\nX-" + std::string(length - 2, 'c') + "\n\nContent-Length: 1\n\nz\n";
    }
    // Lines whose first byte is plain but that hold a NUL or trailing blanks.
    bytes += std::string("From: f\nX") + '\0' + "tail\nY   \t\r\nContent-Length: 2\n\nok\n";
    expectSameWithHelpers(bytes + bytes);
}

// The probe is a plain function without arguments, so its state has to be global. The counters
// have no lock and are exact only while the probe is not called from two threads at once.
int probeCalls = 0;
int probeTrueFrom = 0;
bool countingProbe() {
    return ++probeCalls >= probeTrueFrom;
}

TEST(ParallelScanTest, LowMemoryEndsTheScanAtTheSameMessage) {
    TempMailbox file(MailboxGenerator::generate(options(9, 6000, 4)));
    for (int from : {1, 2, 50, 40000, 60001}) {
        SCOPED_TRACE(from);
        probeCalls = 0;
        probeTrueFrom = from;
        TMessagesCollection alone(file.path(), countingProbe, nullptr, 0);
        int callsAlone = probeCalls;
        probeCalls = 0;
        TMessagesCollection helped(file.path(), countingProbe, nullptr, 3);
        EXPECT_EQ(probeCalls, callsAlone);
        expectSameCollection(alone, helped);
        EXPECT_LT(alone.messageCount(), 6000);
    }
}

} // namespace
