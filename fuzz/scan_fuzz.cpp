// libFuzzer target: any bytes as a mailbox file. It must open, every line of every message
// must load, and loads of arbitrary block ranges and of the header lines of arbitrary
// messages must hold what they promise, without a crash, an overflow or a hang. The
// operations are taken from the input's last bytes, which stay part of the mailbox too.

#include "fuzz_check.h"
#include "mailbox/body_blocks.h"
#include "mailbox/message_order.h"
#include "mailbox/messages_collection.h"
#include "memory_file.h"
#include "mime/encoded_words.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int maxOperations = 24;
constexpr std::int64_t blockLines = MessageInfo::blockLines;

// The body lines of every message, as reading its blocks one after another gave them.
using BodyTexts = std::vector<std::vector<std::string>>;

bool endsInBlank(std::string_view text) {
    return !text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r');
}

void requireBodyLine(const BodyLine& line) {
    require(!endsInBlank(line.text), "body lines are trimmed");
    const std::size_t first = line.text.find_first_not_of(' ');
    const bool quoted =
        first != std::string::npos && (line.text[first] == '>' || line.text[first] == ':');
    require(line.quoted == (quoted ? 1 : 0), "quoted mark follows the text");
}

// After a load of first to last: the blocks that cover the range, and nothing else, and the
// same texts whatever was loaded before.
void requireLoaded(const MessageInfo& m, std::int32_t first, std::int32_t last,
                   const std::vector<std::string>* texts) {
    if (m.bodyLineCount() == 0 || first >= m.bodyLineCount()) {
        return;
    }
    const std::vector<BodyLine>* lines = m.loadedBodyLines();
    require(lines != nullptr, "a load within the body gives lines");
    const auto loaded = static_cast<std::int64_t>(lines->size());
    const std::int64_t begin = m.firstLoadedLine();
    require(begin == first / blockLines * blockLines, "loaded lines start at the first block");
    const std::int64_t lastWanted = std::min(last, m.bodyLineCount() - 1);
    require(begin + loaded > lastWanted, "every wanted body line is loaded");
    require(begin + loaded <= (last / blockLines + 1) * blockLines,
            "nothing past the last wanted block is loaded");
    for (std::int64_t k = 0; k < loaded; ++k) {
        const BodyLine& line = (*lines)[static_cast<std::size_t>(k)];
        requireBodyLine(line);
        const std::int64_t number = begin + k;
        if (texts != nullptr && number < m.bodyLineCount()) {
            require(line.text == (*texts)[static_cast<std::size_t>(number)],
                    "a body line reads the same from any load");
        }
    }
}

void requireHeaderLines(const MessageInfo& m) {
    const HeaderLines* lines = m.loadedHeaderLines();
    require(lines != nullptr, "header lines load");
    // The file does not change, so every header line the scan counted is there.
    require(lines->size() == static_cast<std::size_t>(m.headerLineCount()),
            "as many header lines as counted");
    for (std::string_view line : *lines) {
        require(!endsInBlank(line), "header lines are trimmed");
    }
}

// A value decoded by the scan held an encoded word, and what it shows is one line of text.
void requireDecodedValues(const MessageInfo& m) {
    for (HeaderText which : {HeaderText::sender, HeaderText::from, HeaderText::subject,
                             HeaderText::replyTo, HeaderText::dateText}) {
        const std::optional<std::string_view> raw = m.text(which);
        const std::optional<std::string_view> shown = m.shownText(which);
        require(raw.has_value() == shown.has_value(), "a decoded value is there when its own is");
        if (!m.decoded(which)) {
            require(raw == shown, "a value without a decoded one shows as it stands");
            continue;
        }
        require(which == HeaderText::sender || which == HeaderText::from ||
                    which == HeaderText::subject,
                "only From, Subject and Sender are decoded");
        require(raw->find("=?") != std::string_view::npos, "a decoded value held \"=?\"");
        for (char c : *shown) {
            const auto byte = static_cast<unsigned char>(c);
            require(byte >= 0x20 && byte != 0x7F, "a decoded value holds no control byte");
        }
    }
}

BodyTexts readEverything(TMessagesCollection& messages) {
    BodyTexts texts(static_cast<std::size_t>(messages.messageCount()));
    for (std::int32_t i = 0; i < messages.messageCount(); ++i) {
        MessageInfo& m = messages.messageAt(i);
        require(m.blockCount() >= 1, "every message has a block");
        if (i > 0) {
            require(compareMessages(messages.messageAt(i - 1), m) < 0, "messages are in order");
        }
        messages.loadHeaderLines(i);
        requireHeaderLines(m);
        std::vector<std::string>& body = texts[static_cast<std::size_t>(i)];
        for (BodyBlocks::Block block : BodyBlocks(m.bodyLineCount())) {
            messages.loadBodyLines(i, block.first, block.last);
            requireLoaded(m, block.first, block.last, nullptr);
            for (const BodyLine& line : *m.loadedBodyLines()) {
                if (static_cast<std::int32_t>(body.size()) < m.bodyLineCount()) {
                    body.push_back(line.text);
                }
            }
        }
        require(static_cast<std::int32_t>(body.size()) == m.bodyLineCount(),
                "every body line loads");
        m.releaseBodyLines();
        m.releaseHeaderLines();
    }
    return texts;
}

// Random loads and releases, as views that jump between messages and scroll.
void jumpAround(TMessagesCollection& messages, const BodyTexts& texts,
                FuzzedDataProvider& choices) {
    for (int step = 0; step < maxOperations && choices.remaining_bytes() > 0; ++step) {
        const auto i = choices.ConsumeIntegralInRange<std::int32_t>(0, messages.messageCount() - 1);
        MessageInfo& m = messages.messageAt(i);
        switch (choices.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const auto first =
                choices.ConsumeIntegralInRange<std::int32_t>(0, m.bodyLineCount() + 60);
            const auto last = first + choices.ConsumeIntegralInRange<std::int32_t>(0, 260);
            messages.loadBodyLines(i, first, last);
            requireLoaded(m, first, last, &texts[static_cast<std::size_t>(i)]);
            break;
        }
        case 1:
            messages.loadHeaderLines(i);
            requireHeaderLines(m);
            break;
        case 2:
            m.releaseBodyLines();
            require(m.loadedBodyLines() == nullptr, "released body lines are gone");
            break;
        default:
            m.releaseHeaderLines();
            require(m.loadedHeaderLines() == nullptr, "released header lines are gone");
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MemoryFile file(data, size);
    if (!file.valid()) {
        return 0;
    }
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow,
                                 &EncodedWords::decode);
    if (messages.messageCount() == 0) {
        return 0;
    }
    for (std::int32_t i = 0; i < messages.messageCount(); ++i) {
        requireDecodedValues(messages.messageAt(i));
    }
    const BodyTexts texts = readEverything(messages);
    FuzzedDataProvider choices(data, size);
    jumpAround(messages, texts, choices);
    return 0;
}
