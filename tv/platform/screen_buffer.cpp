#include "tv/platform/screen_buffer.h"

#include <algorithm>

ScreenBuffer::ScreenBuffer(TPoint size) {
    resize(size);
}

void ScreenBuffer::resize(TPoint size) {
    size_ = TPoint{std::max(0, size.x), std::max(0, size.y)};
    std::size_t cells = static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y);
    wanted_.assign(cells, TScreenCell{});
    shown_.assign(cells, TScreenCell{});
    written_.assign(static_cast<std::size_t>(size_.y), Span{});
    allChanged_ = true;
}

void ScreenBuffer::write(int x, int y, const TScreenCell* cells, int count) {
    if (y < 0 || y >= size_.y || cells == nullptr || count <= 0)
        return;
    int from = std::max(x, 0);
    int to = static_cast<int>(std::min<long>(static_cast<long>(x) + count, size_.x));
    for (int col = from; col < to; ++col)
        wanted_[index(col, y)] = cells[col - x];
    if (from < to) {
        Span& span = written_[static_cast<std::size_t>(y)];
        span.from = std::min(span.from, from);
        span.to = std::max(span.to, to);
    }
}

TScreenCell ScreenBuffer::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_.x || y >= size_.y)
        return TScreenCell{};
    return wanted_[index(x, y)];
}
