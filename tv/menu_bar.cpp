/*
 * Draws the menu across one row and starts the menu loop inherited from TMenuView when a press, an
 * Alt letter or the menu command arrives. The loop runs to its end inside handleEvent; only after
 * it has returned is the highlight cleared and the chosen command posted. Drawing and getItemRect
 * walk the items with the same widths, so the cell clicked is the item shown.
 */
#include "tv/menu_bar.h"

#include "tv/keys.h"
#include "tv/menu.h"
#include "tv/menu_item.h"

TMenuBar::TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> aMenu)
    : TMenuView(bounds, aMenu.get(), nullptr), ownedMenu_(std::move(aMenu)) {
    // A null argument becomes an empty menu, so that the loops over menu->items need no test.
    if (ownedMenu_ == nullptr) {
        ownedMenu_ = std::make_unique<TMenu>();
        menu = ownedMenu_.get();
    }
    setHorizontal(true);
    growMode = gfGrowHiX;
    options |= ofPreProcess;
}

TMenuBar::~TMenuBar() = default;

// An item takes its visible name and a space on both sides: a first name of four letters covers
// columns 1 to 6 and the next item starts at 7. An unknown item gets an empty rectangle.
TRect TMenuBar::getItemRect(const TMenuItem* item) const {
    int x = 1;
    for (const auto& i : menu->items) {
        int w = cstrLen(i->name) + 2;
        if (i.get() == item) {
            return TRect(x, 0, x + w, 1);
        }
        x += w;
    }
    return TRect(x, 0, x, 1);
}

void TMenuBar::draw() {
    TAttrPair normal = getColor(0x0301);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<std::uint8_t>(normal & 0xFF), size.x);
    int x = 1;
    for (const auto& item : menu->items) {
        int w = cstrLen(item->name) + 2;
        // An item that does not fit whole is left out, but x still moves on.
        if (x + w <= size.x) {
            bool selected = running_ && item.get() == current;
            TAttrPair color = itemColor(item.get(), selected);
            b.moveChar(x, ' ', static_cast<std::uint8_t>(color & 0xFF), w);
            b.moveCStr(x + 1, item->name, color);
        }
        x += w;
    }
    writeLine(0, 0, size.x, 1, b);
}

void TMenuBar::runFrom(TMenuItem* start, bool openAtOnce, std::optional<TEvent> pending) {
    current = start;
    MenuOutcome o = run(openAtOnce, pending);
    current = nullptr;
    drawView();
    if (o.kind == MenuOutcome::Kind::command && o.command != 0 && commandEnabled(o.command)) {
        putCommand(o.command);
    }
}

std::uint16_t TMenuBar::execute() {
    current = nullptr;
    MenuOutcome o = run(false, std::nullopt);
    current = nullptr;
    drawView();
    return o.kind == MenuOutcome::Kind::command ? o.command : 0;
}

void TMenuBar::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown:
        if (mouseInView(event.mouse.where)) {
            TEvent press = event;
            // Cleared before the loop starts; the copy is handled again inside it as its first
            // event.
            clearEvent(event);
            runFrom(nullptr, false, press);
        }
        break;
    case evKeyDown: {
        char alt = getAltChar(event.keyDown.keyCode);
        // An Alt letter that names no item falls through to the shortcut search.
        if (alt != 0 && event.keyDown.charCode == 0) {
            if (TMenuItem* item = findItem(alt)) {
                clearEvent(event);
                runFrom(item, item->subMenu != nullptr, std::nullopt);
                break;
            }
        }
        if (TMenuItem* item = menu->findHotKey(event.keyDown.keyCode)) {
            // A shortcut of a disabled item is used up too, so that it never reaches a view
            // as an ordinary key.
            bool enabled = item->isEnabled();
            clearEvent(event);
            if (enabled) {
                putCommand(item->command);
            }
        }
        break;
    }
    case evCommand:
        if (event.message.command == cmMenu) {
            clearEvent(event);
            runFrom(nullptr, false, std::nullopt);
        }
        break;
    case evBroadcast:
        if (event.message.command == cmCommandSetChanged) {
            drawView();
        }
        break;
    default:
        break;
    }
}
