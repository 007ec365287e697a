// libFuzzer target: any text drawn into a draw buffer, over what an earlier text left there,
// and measured and cut by the cell-text functions. Nothing that is not printable may reach a
// cell, a wide character always has its right half beside it, a draw changes only the cells
// it reports, and measuring, fitting and stepping back agree on where characters begin.

#include "fuzz_check.h"
#include "tv/cell_text.h"
#include "tv/draw_buffer.h"
#include "unprintable.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int bufferWidth = TDrawBuffer::maxViewWidth;

void requireCells(const TDrawBuffer& b) {
    for (int x = 0; x < bufferWidth; ++x) {
        const TScreenCell& cell = b[x];
        if (cell.ch == TScreenCell::rightHalf) {
            continue;
        }
        require(!unprintable(cell.ch), "only printable characters in cells");
    }
}

// Cells outside [from, to) are as they were.
void requireOnlyDrawnChanged(const TDrawBuffer& before, const TDrawBuffer& after, int from,
                             int to) {
    for (int x = 0; x < bufferWidth; ++x) {
        if (x < from || x >= to) {
            require(before[x] == after[x], "a draw changes only the cells it reports");
        }
    }
}

// A wide character written by this draw has its right half beside it, inside the draw.
void requireWholeWide(const TDrawBuffer& b, int from, int to) {
    for (int x = from; x < to; ++x) {
        if (b[x].wide) {
            require(x + 1 < to && b[x + 1].ch == TScreenCell::rightHalf,
                    "a wide character keeps its right half");
        }
        if (b[x].ch == TScreenCell::rightHalf) {
            require(x > from && b[x - 1].wide, "a right half follows its character");
        }
    }
}

void draw(TDrawBuffer& b, FuzzedDataProvider& input, const std::string& text) {
    const TDrawBuffer before = b;
    const int indent = input.ConsumeIntegralInRange(-4, bufferWidth + 4);
    const auto attr = input.ConsumeIntegral<std::uint8_t>();
    int written = 0;
    int limit = bufferWidth - indent;
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        written = b.moveStr(indent, text, attr);
        if (indent >= 0 && indent + cellWidth(text) <= bufferWidth) {
            require(written == cellWidth(text), "a text that fits takes its cell width");
        }
        break;
    case 1: {
        const int width = input.ConsumeIntegralInRange(-2, bufferWidth + 2);
        const int skip = input.ConsumeIntegralInRange(-2, 300);
        written = b.moveStr(indent, text, attr, width, skip);
        limit = std::min(limit, std::max(width, 0));
        break;
    }
    default:
        written = b.moveCStr(indent, text, static_cast<TAttrPair>(attr * 0x101));
        if (indent >= 0 && indent + cstrLen(text) <= bufferWidth) {
            require(written == cstrLen(text), "a ~ text that fits takes cstrLen cells");
        }
        break;
    }
    require(written >= 0 && written <= std::max(limit, 0), "a draw stays within its cells");
    requireOnlyDrawnChanged(before, b, indent, indent + written);
    if (written > 0) {
        requireWholeWide(b, indent, indent + written);
    }
    requireCells(b);
}

// Where the characters of a text begin, as reading it from the start finds them.
std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(i);
        const ShownChar c = shownCharAt(text, i);
        require(c.length >= 1 && c.length <= 4 && i + c.length <= text.size(),
                "a character lies inside its text");
        require(c.width == 1 || c.width == 2, "a character takes one or two cells");
        require(!unprintable(c.ch), "a shown character is printable");
        i += static_cast<std::size_t>(c.length);
    }
    return starts;
}

void measure(std::string_view text, int cells) {
    const std::vector<std::size_t> starts = characterStarts(text);
    for (std::size_t k = 1; k <= starts.size(); ++k) {
        const std::size_t end = k < starts.size() ? starts[k] : text.size();
        require(previousCharStart(text, end) == starts[k - 1],
                "stepping back finds the character's start");
    }
    const std::size_t fitting = bytesFittingCells(text, cells);
    require(fitting == text.size() || std::binary_search(starts.begin(), starts.end(), fitting),
            "a fit ends between characters");
    require(cellWidth(text.substr(0, fitting)) <= cells, "a fit takes no more cells");
    require(cellWidth(text.substr(0, fitting)) + cellWidth(text.substr(fitting)) == cellWidth(text),
            "a cut changes how neither part is read");
    require(cellWidth(fitToCells(text, cells)) == cells, "fitToCells gives exactly the cells");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string earlier = input.ConsumeRandomLengthString(600);
    const std::string text = input.ConsumeRandomLengthString(600);
    const int cells = input.ConsumeIntegralInRange(0, 700);
    TDrawBuffer b;
    draw(b, input, earlier);
    draw(b, input, text);
    measure(text, cells);
    return 0;
}
