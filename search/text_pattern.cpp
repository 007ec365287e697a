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

// How often a byte stands in mail, roughly, per mille of English text: the places that the
// vectorised pass tests are chosen where the pattern's bytes are rare.
struct ByteFrequency {
    std::uint16_t perMille[256];
    constexpr ByteFrequency() : perMille() {
        constexpr const char* letters = "etaoinsrhdlcumfpgwybvkxjqz";
        constexpr std::uint16_t lower[] = {100, 70, 65, 60, 58, 56, 52, 50, 42, 33, 33, 24, 23,
                                           20,  18, 16, 16, 16, 14, 12, 8,  6,  2,  1,  1,  1};
        for (int b = 0; b < 256; ++b) {
            perMille[b] = b >= 0x80 ? 2 : 3;
        }
        for (int i = 0; i < 26; ++i) {
            perMille[static_cast<unsigned char>(letters[i])] = lower[i];
            const auto upper = static_cast<std::uint16_t>(lower[i] / 8);
            perMille[static_cast<unsigned char>(letters[i] - 'a' + 'A')] = upper > 0 ? upper : 1;
        }
        for (int d = '0'; d <= '9'; ++d) {
            perMille[d] = 5;
        }
        perMille[static_cast<unsigned char>(' ')] = 160;
        perMille[static_cast<unsigned char>('\n')] = 15;
        perMille[static_cast<unsigned char>('\r')] = 10;
        perMille[static_cast<unsigned char>('.')] = 8;
        perMille[static_cast<unsigned char>(',')] = 8;
    }
};

constexpr ByteFrequency byteFrequency;

// A byte of a match at a fixed offset from its start, with every byte that can stand there.
struct BytePlace {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;

    unsigned frequency() const {
        unsigned sum = 0;
        for (std::uint8_t b : bytes) {
            sum += byteFrequency.perMille[b];
        }
        return sum;
    }
};

StartFilter::Place placeOf(std::size_t offset, const std::vector<std::uint8_t>& bytes) {
    StartFilter::Place place;
    place.offset = static_cast<std::uint8_t>(offset);
    for (std::uint8_t b : bytes) {
        if (!place.holds(b)) {
            place.bytes[place.count++] = b;
        }
    }
    return place;
}

// The places of a match whose offsets are the same however it is spelt: the bytes of the units
// up to the first whose spellings differ in length, where no more than a few bytes can stand.
std::vector<BytePlace> fixedPlaces(const std::vector<TextUnit>& units, bool fold) {
    std::vector<BytePlace> places;
    std::size_t offset = 0;
    for (const TextUnit& unit : units) {
        const std::vector<std::string> all = spellings(unit, fold);
        const std::size_t length = all.front().size();
        if (std::any_of(all.begin(), all.end(),
                        [length](const std::string& s) { return s.size() != length; })) {
            break;
        }
        for (std::size_t i = 0; i < length && offset + i <= 255; ++i) {
            BytePlace place{offset + i, {}};
            for (const std::string& s : all) {
                const auto b = static_cast<std::uint8_t>(s[i]);
                if (std::find(place.bytes.begin(), place.bytes.end(), b) == place.bytes.end()) {
                    place.bytes.push_back(b);
                }
            }
            if (place.bytes.size() <= StartFilter::maxBytes) {
                places.push_back(std::move(place));
            }
        }
        offset += length;
    }
    return places;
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
    starts_ = makeStarts();
}

// Where every spelling puts the same bytes at the same places, the two rarest of those places;
// otherwise each spelling of the first unit, followed by a byte that a spelling of the second
// unit begins with.
StartFilter TextPattern::makeStarts() const {
    std::vector<BytePlace> places = fixedPlaces(units_, fold_);
    std::vector<StartFilter::Alternative> alternatives;
    if (!places.empty() && places.front().offset == 0) {
        std::sort(places.begin(), places.end(), [](const BytePlace& a, const BytePlace& b) {
            return a.frequency() < b.frequency();
        });
        StartFilter::Alternative a;
        a.first = placeOf(places[0].offset, places[0].bytes);
        if (places.size() > 1) {
            a.second = placeOf(places[1].offset, places[1].bytes);
        }
        alternatives.push_back(a);
        return StartFilter(std::move(alternatives));
    }
    for (const std::string& spelling : spellings(units_.front(), fold_)) {
        StartFilter::Alternative a;
        a.first = placeOf(0, {static_cast<std::uint8_t>(spelling.front())});
        if (units_.size() > 1 && spelling.size() <= 255) {
            std::vector<std::uint8_t> seconds;
            for (const std::string& second : spellings(units_[1], fold_)) {
                seconds.push_back(static_cast<std::uint8_t>(second.front()));
            }
            if (seconds.size() <= StartFilter::maxBytes) {
                a.second = placeOf(spelling.size(), seconds);
            }
        }
        alternatives.push_back(a);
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
