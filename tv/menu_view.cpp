/*
 * Runs the modal loop shared by the menu bar and the drop-down boxes. run draws, opens a submenu
 * if asked, then takes one event and passes it to handleKey or handleMouse; these return nothing
 * to stay open or an outcome to leave the level. A submenu is a nested call of run, so outcomes
 * travel up one level at a time until a level acts on them. current is the highlighted item, and
 * on leaving it is saved in the menu for the next time.
 */
#include "tv/menu_view.h"

#include "tv/group.h"
#include "tv/keys.h"
#include "tv/menu.h"
#include "tv/menu_box.h"
#include "tv/menu_item.h"

#include <cctype>

namespace {

// Takes a drop-down box out of the application again, however its loop ends.
class BoxScope {
public:
    BoxScope(TGroup* owner, TMenuBox* box) : owner_(owner), box_(box) { owner_->insert(box_); }
    ~BoxScope() { owner_->destroy(box_); }
    BoxScope(const BoxScope&) = delete;
    BoxScope& operator=(const BoxScope&) = delete;

private:
    TGroup* owner_;
    TMenuBox* box_;
};

MenuOutcome outcome(MenuOutcome::Kind kind) {
    MenuOutcome o;
    o.kind = kind;
    return o;
}

} // namespace

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu)
    : TView(bounds), menu(aMenu), parentMenu(aParentMenu) {
    eventMask |= evBroadcast;
}

const TPalette& TMenuView::getPalette() const {
    // normal, disabled, hot letter, selected, selected disabled, selected hot letter
    static const TPalette palette(std::string_view("\x02\x03\x04\x05\x06\x07", 6));
    return palette;
}

TAttrPair TMenuView::itemColor(const TMenuItem* item, bool selected) {
    bool enabled = item->isEnabled();
    if (selected) {
        // The low byte colours the text and the high byte the hot letter; a disabled item uses one
        // colour for both.
        return getColor(enabled ? 0x0604 : 0x0505);
    }
    return getColor(enabled ? 0x0301 : 0x0202);
}

TMenuItem* TMenuView::itemAt(TPoint where) const {
    if (menu == nullptr || !mouseInView(where)) {
        return nullptr;
    }
    TPoint p = makeLocal(where);
    for (const auto& item : menu->items) {
        // Disabled items are returned too, so that they can be highlighted; choose turns them
        // down.
        if (!item->isSeparator() && getItemRect(item.get()).contains(p)) {
            return item.get();
        }
    }
    return nullptr;
}

TMenuItem* TMenuView::findItem(char letter) const {
    if (menu == nullptr || letter == 0) {
        return nullptr;
    }
    char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const auto& item : menu->items) {
        if (!item->isSeparator() && item->hotLetter() == wanted) {
            return item.get();
        }
    }
    return nullptr;
}

TMenuView* TMenuView::topMenu() {
    TMenuView* top = this;
    while (top->parentMenu != nullptr) {
        top = top->parentMenu;
    }
    return top;
}

bool TMenuView::inAnyParent(TPoint where) const {
    for (TMenuView* p = parentMenu; p != nullptr; p = p->parentMenu) {
        if (p->mouseInView(where)) {
            return true;
        }
    }
    return false;
}

void TMenuView::moveCurrent(int step) {
    int n = menu->count();
    if (n == 0) {
        return;
    }
    // With nothing highlighted the start lies just outside, so a step of 1 reaches item 0 and a
    // step of -1 the last.
    int i = current != nullptr ? menu->indexOf(current) : (step > 0 ? -1 : 0);
    for (int k = 0; k < n; ++k) {
        // The added n keeps the result from going negative: from 0 with step -1 and 5 items, -1
        // becomes 4. After n tries a menu of separators leaves current unchanged.
        i = ((i + step) % n + n) % n;
        if (!menu->at(i)->isSeparator()) {
            current = menu->at(i);
            return;
        }
    }
}

void TMenuView::firstOrLast(bool last) {
    current = nullptr;
    moveCurrent(last ? -1 : 1);
}

MenuOutcome TMenuView::openSubMenu() {
    // Boxes go into the group that owns the top menu, so the item's corner is converted from this
    // view to that group.
    TGroup* home = topMenu()->owner;
    if (home == nullptr) {
        return outcome(MenuOutcome::Kind::none);
    }
    TRect item = getItemRect(current);
    // Below the item, from its left edge, on the bar and in a box alike.
    TPoint at = home->makeLocal(makeGlobal(TPoint{item.a.x, item.b.y}));
    TRect r(at.x, at.y, at.x, at.y);
    auto* box = new TMenuBox(r, current->subMenu.get(), this);
    box->placeWithin(home->getExtent());
    BoxScope scope(home, box);
    // The outcome is complete before scope takes the box away, and its target belongs to the top
    // menu, not to the box.
    return box->run(false, std::nullopt);
}

// Highlights the item, then has three results: a disabled item keeps the menu open, a submenu sets
// open for the next pass of run, and a command becomes an outcome.
std::optional<MenuOutcome> TMenuView::choose(TMenuItem* item, bool& open) {
    current = item;
    if (!item->isEnabled()) {
        return std::nullopt;
    }
    if (item->subMenu) {
        open = true;
        return std::nullopt;
    }
    MenuOutcome o = outcome(MenuOutcome::Kind::command);
    o.command = item->command;
    return o;
}

std::optional<MenuOutcome> TMenuView::handleKey(TEvent& event, bool& open) {
    std::uint16_t key = event.keyDown.keyCode;
    bool bar = isBar();
    switch (key) {
    case kbLeft:
    case kbRight:
        if (bar) {
            moveCurrent(key == kbLeft ? -1 : 1);
            return std::nullopt;
        }
        // A box has no neighbours of its own, so it closes and leaves the move to the bar.
        return outcome(key == kbLeft ? MenuOutcome::Kind::moveLeft : MenuOutcome::Kind::moveRight);
    case kbUp:
    case kbDown:
        if (!bar) {
            moveCurrent(key == kbUp ? -1 : 1);
        } else if (key == kbDown && current != nullptr) {
            open = current->subMenu != nullptr;
        }
        return std::nullopt;
    case kbHome:
    case kbEnd:
        firstOrLast(key == kbEnd);
        return std::nullopt;
    case kbEnter:
        return current != nullptr ? choose(current, open) : std::nullopt;
    case kbEsc:
        // Esc in a box right under the bar closes the bar as well; in a deeper box it closes that
        // box alone.
        if (bar || (parentMenu != nullptr && parentMenu->isBar())) {
            return outcome(bar ? MenuOutcome::Kind::none : MenuOutcome::Kind::cancelAll);
        }
        return outcome(MenuOutcome::Kind::none);
    default:
        break;
    }
    char alt = getAltChar(key);
    if (alt != 0 && event.keyDown.charCode == 0) {
        TMenuView* top = topMenu();
        // Alt letters name items of the bar, even while a box deep below has the keys.
        if (TMenuItem* target = top->findItem(alt); target != nullptr && top->isBar()) {
            if (bar) {
                current = target;
                open = target->subMenu != nullptr;
                return std::nullopt;
            }
            MenuOutcome o = outcome(MenuOutcome::Kind::switchTo);
            o.target = target;
            return o;
        }
    }
    std::uint8_t ch = event.keyDown.charCode;
    if (ch >= 0x20 && key == ch) {
        if (TMenuItem* item = findItem(static_cast<char>(ch))) {
            // A disabled item uses up its letter without being highlighted.
            return item->isEnabled() ? choose(item, open) : std::nullopt;
        }
    }
    // The search starts at the top menu, so shortcuts of menus that are not open work as well.
    if (TMenuItem* item = topMenu()->menu->findHotKey(key)) {
        if (item->isEnabled()) {
            MenuOutcome o = outcome(MenuOutcome::Kind::command);
            o.command = item->command;
            return o;
        }
    }
    return std::nullopt;
}

std::optional<MenuOutcome> TMenuView::handleMouse(TEvent& event, bool& open) {
    TPoint where = event.mouse.where;
    if (!mouseInView(where)) {
        // This level closes and the event is handled again by a level above, so dragging back to
        // the bar works in one motion.
        if (inAnyParent(where)) {
            MenuOutcome o = outcome(MenuOutcome::Kind::mouse);
            o.event = event;
            return o;
        }
        // Moves outside are ignored; a press or release there closes the menu.
        if (event.what == evMouseDown || event.what == evMouseUp) {
            return outcome(isBar() ? MenuOutcome::Kind::none : MenuOutcome::Kind::cancelAll);
        }
        return std::nullopt;
    }
    TMenuItem* item = itemAt(where);
    if (item == nullptr) {
        // Letting go over an empty part of the bar closes the menu.
        if (isBar() && event.what == evMouseUp) {
            return outcome(MenuOutcome::Kind::none);
        }
        return std::nullopt;
    }
    if (event.what == evMouseUp) {
        if (isBar()) {
            current = item;
            open = item->subMenu != nullptr;
            // Letting go on a bar item keeps its menu open for a second click.
            if (open) {
                return std::nullopt;
            }
        }
        return choose(item, open);
    }
    if (current != item || isBar()) {
        current = item;
        // On the bar, pressing or dragging onto an item drops its menu.
        open = isBar() && item->subMenu != nullptr;
    }
    return std::nullopt;
}

MenuOutcome TMenuView::run(bool openAtOnce, std::optional<TEvent> pending) {
    running_ = true;
    struct Running {
        TMenuView* view;
        // Runs on each way out, so the highlighted item is remembered even after Esc.
        ~Running() {
            view->running_ = false;
            if (view->menu != nullptr && view->current != nullptr) {
                view->menu->deflt = view->current;
            }
        }
    } running{this};
    if (current == nullptr) {
        current = menu->deflt;
        if (current == nullptr) {
            firstOrLast(false);
        }
    }
    bool open = openAtOnce;
    for (;;) {
        drawView();
        if (open && current != nullptr && current->subMenu && current->isEnabled()) {
            open = false;
            MenuOutcome o = openSubMenu();
            switch (o.kind) {
            case MenuOutcome::Kind::none:
                break;
            case MenuOutcome::Kind::moveLeft:
            case MenuOutcome::Kind::moveRight:
                // Only the bar acts on a sideways move; a box passes it on and closes.
                if (!isBar()) {
                    return o;
                }
                moveCurrent(o.kind == MenuOutcome::Kind::moveLeft ? -1 : 1);
                open = true;
                continue;
            case MenuOutcome::Kind::switchTo:
                if (!isBar()) {
                    return o;
                }
                current = o.target;
                open = true;
                continue;
            case MenuOutcome::Kind::mouse:
                // The event is replayed below as if it had just arrived; if it lies outside this
                // level too, it is handed up again.
                pending = o.event;
                break;
            default:
                // On the bar everything is closed already, so closing all becomes none; a command
                // passes through unchanged.
                return isBar() && o.kind == MenuOutcome::Kind::cancelAll
                           ? outcome(MenuOutcome::Kind::none)
                           : o;
            }
            drawView();
        }
        TEvent event;
        if (pending) {
            event = *pending;
            pending.reset();
        } else {
            getEvent(event);
        }
        std::optional<MenuOutcome> o;
        if (event.what & evKeyDown) {
            o = handleKey(event, open);
        } else if (event.what & (evMouseDown | evMouseUp | evMouseMove | evMouseAuto)) {
            o = handleMouse(event, open);
        } else if (event.what == evCommand) {
            // A status-line key pressed while the menu is open: close and issue it, except
            // the menu key itself, which just closes.
            if (event.message.command != cmMenu) {
                putEvent(event);
            }
            o = outcome(isBar() ? MenuOutcome::Kind::none : MenuOutcome::Kind::cancelAll);
        }
        if (o) {
            if (isBar() &&
                (o->kind == MenuOutcome::Kind::mouse || o->kind == MenuOutcome::Kind::cancelAll)) {
                // Nothing lies above the bar, so it cannot ask another level to go on.
                return outcome(MenuOutcome::Kind::none);
            }
            return *o;
        }
    }
}
