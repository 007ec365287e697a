/*
 * Sizes, places and draws a framed menu with one item per row; the key and mouse loop is inherited
 * from TMenuView. sizeFor and draw share one column layout, and getItemRect uses the same row
 * numbers as draw, so a change to one must be made in the others. placeWithin sets the origin
 * without redrawing, and openSubMenu calls it before the box is inserted.
 */
#include "tv/menu_box.h"

#include "tv/cell_text.h"
#include "tv/menu.h"
#include "tv/menu_item.h"

#include <algorithm>

namespace {

constexpr char submenuArrow = '\x10';

} // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu)
    : TMenuView(TRect(bounds.a, bounds.a + sizeFor(aMenu)), aMenu, aParentMenu) {
    state |= sfShadow;
    options |= ofPreProcess;
}

TPoint TMenuBox::sizeFor(const TMenu* aMenu) {
    int width = 10;
    int rows = 0;
    if (aMenu != nullptr) {
        for (const auto& item : aMenu->items) {
            ++rows;
            if (item->isSeparator()) {
                continue;
            }
            // The six cells are a blank column, the frame and a space on each side. Open with key
            // text F3 needs 4 + 6 + 2 + 2 = 14: the name starts at 3 and the key text at 9, two
            // cells apart.
            int w = cstrLen(item->name) + 6;
            if (item->subMenu) {
                w += 3;
            } else if (!item->param.empty()) {
                w += cellWidth(item->param) + 2;
            }
            width = std::max(width, w);
        }
    }
    return {width, rows + 2};
}

void TMenuBox::placeWithin(const TRect& limits) {
    TPoint p = origin;
    // The outer max wins when the box is larger than limits, so its top-left corner stays inside.
    p.x = std::max(limits.a.x, std::min(p.x, limits.b.x - size.x));
    p.y = std::max(limits.a.y, std::min(p.y, limits.b.y - size.y));
    origin = p;
}

TRect TMenuBox::getItemRect(const TMenuItem* item) const {
    int row = menu->indexOf(item) + 1;
    return TRect(2, row, size.x - 2, row + 1);
}

void TMenuBox::draw() {
    TAttrPair normal = getColor(0x0301);
    std::uint8_t frameAttr = static_cast<std::uint8_t>(normal & 0xFF);
    TDrawBuffer b;
    auto frameRow = [&](char left, char fill, char right) {
        // The whole row is blanked first, so nothing of the previous row remains.
        b.moveChar(0, ' ', frameAttr, size.x);
        b.moveChar(1, left, frameAttr, 1);
        b.moveChar(2, fill, frameAttr, size.x - 4);
        b.moveChar(size.x - 2, right, frameAttr, 1);
    };
    frameRow('\xDA', '\xC4', '\xBF');
    writeLine(0, 0, size.x, 1, b);
    int y = 1;
    for (const auto& item : menu->items) {
        if (item->isSeparator()) {
            frameRow('\xC3', '\xC4', '\xB4');
        } else {
            bool selected = running_ && item.get() == current;
            TAttrPair color = itemColor(item.get(), selected);
            std::uint8_t attr = static_cast<std::uint8_t>(color & 0xFF);
            frameRow('\xB3', ' ', '\xB3');
            b.moveChar(2, ' ', attr, size.x - 4);
            b.moveCStr(3, item->name, color);
            if (item->subMenu) {
                b.moveChar(size.x - 4, submenuArrow, attr, 1);
            } else if (!item->param.empty()) {
                int x = size.x - 3 - cellWidth(item->param);
                b.moveStr(x, item->param, attr);
            }
        }
        writeLine(0, y, size.x, 1, b);
        ++y;
    }
    frameRow('\xC0', '\xC4', '\xD9');
    writeLine(0, size.y - 1, size.x, 1, b);
}

std::uint16_t TMenuBox::execute() {
    MenuOutcome o = run(false, std::nullopt);
    return o.kind == MenuOutcome::Kind::command ? o.command : 0;
}
