#include "search/text_pattern.h"

#include "search/case_folding.h"

#include <algorithm>
#include <string>

namespace {

// The bytes a unit is written with in a text.
std::string bytesOf(const TextUnit& unit) {
    std::string bytes;
    if (unit.raw) {
        bytes += static_cast<char>(unit.code);
    } else {
        PrintableText::appendCode(bytes, unit.code);
    }
    return bytes;
}

// The ways a unit of the pattern can stand in a text, each as its bytes.
std::vector<std::string> spellings(const TextUnit& unit, bool fold) {
    if (unit.raw || !fold) {
        return {bytesOf(unit)};
    }
    std::vector<std::string> all;
    for (char32_t variant : caseVariants(unit.code)) {
        all.push_back(bytesOf(TextUnit{variant, false, 1}));
    }
    return all;
}

void addSecond(StartFilter::Alternative& a, std::uint8_t byte) {
    if (std::find(a.seconds, a.seconds + a.secondCount, byte) != a.seconds + a.secondCount) {
        return;
    }
    if (a.secondCount == StartFilter::maxSeconds) {
        a.secondCount = 0; // too many to test: the first byte alone decides
        a.offset = 0;
        return;
    }
    a.seconds[a.secondCount++] = byte;
}

} // namespace

TextPattern::TextPattern(std::string_view text, bool caseSensitive) : fold_(!caseSensitive) {
    for (std::size_t at = 0; at < text.size();) {
        TextUnit unit = TextUnit::at(text, at);
        at += static_cast<std::size_t>(unit.length);
        if (fold_ && !unit.raw) {
            unit.code = foldedCase(unit.code);
        }
        units_.push_back(unit);
    }
    if (units_.empty()) {
        return;
    }
    for (const std::string& spelling : spellings(units_.front(), fold_)) {
        firstBytes_[static_cast<unsigned char>(spelling.front())] = true;
    }
    starts_ = makeStarts(text);
}

// With letter case: the first byte and the last one, as they stand. Without: each spelling of
// the first unit, followed by a byte that some spelling of the second unit begins with.
StartFilter TextPattern::makeStarts(std::string_view text) const {
    std::vector<StartFilter::Alternative> alternatives;
    if (!fold_) {
        StartFilter::Alternative a;
        a.first = static_cast<std::uint8_t>(text.front());
        if (text.size() > 1 && text.size() <= 256) {
            a.offset = static_cast<std::uint8_t>(text.size() - 1);
            addSecond(a, static_cast<std::uint8_t>(text.back()));
        }
        alternatives.push_back(a);
        return StartFilter(std::move(alternatives));
    }
    for (const std::string& spelling : spellings(units_.front(), fold_)) {
        StartFilter::Alternative a;
        a.first = static_cast<std::uint8_t>(spelling.front());
        if (units_.size() > 1) {
            a.offset = static_cast<std::uint8_t>(spelling.size());
            for (const std::string& second : spellings(units_[1], fold_)) {
                addSecond(a, static_cast<std::uint8_t>(second.front()));
            }
        }
        const auto same = [&a](const StartFilter::Alternative& b) {
            return b.first == a.first && b.offset == a.offset &&
                   std::equal(a.seconds, a.seconds + a.secondCount, b.seconds,
                              b.seconds + b.secondCount);
        };
        if (std::none_of(alternatives.begin(), alternatives.end(), same)) {
            alternatives.push_back(a);
        }
    }
    return StartFilter(std::move(alternatives));
}

bool TextPattern::sameUnit(const TextUnit& pattern, const TextUnit& text) const {
    if (pattern.raw != text.raw) {
        return false;
    }
    if (pattern.raw || !fold_) {
        return pattern.code == text.code;
    }
    return pattern.code == foldedCase(text.code);
}

bool TextPattern::matchesAt(std::string_view line, std::size_t at, std::size_t& end) const {
    std::size_t p = at;
    for (const TextUnit& wanted : units_) {
        if (p >= line.size()) {
            return false;
        }
        const TextUnit unit = TextUnit::at(line, p);
        if (!sameUnit(wanted, unit)) {
            return false;
        }
        p += static_cast<std::size_t>(unit.length);
    }
    end = p;
    return true;
}

std::optional<TextMatch> TextPattern::findIn(std::string_view line, std::size_t from) const {
    if (units_.empty()) {
        return std::nullopt;
    }
    for (std::size_t at = from; at < line.size();) {
        std::size_t end = 0;
        if (firstBytes_[static_cast<unsigned char>(line[at])] && matchesAt(line, at, end)) {
            return TextMatch{at, end};
        }
        // ASCII, the most of every text, steps without decoding.
        at += static_cast<unsigned char>(line[at]) < 0x80
                  ? 1
                  : static_cast<std::size_t>(TextUnit::at(line, at).length);
    }
    return std::nullopt;
}
