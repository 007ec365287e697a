/*
 * Runs the root view of the text interface: it owns the platform, holds the desktop, menu bar and
 * status line, and moves input inwards and cells outwards. getEvent is the centre: it takes a
 * put-back event, then a kept one, then platform input, and only when none waits does it idle,
 * flush the screen and block. Timers and command changes travel as broadcasts sent from idle. In
 * the other direction propagate hands changed rows to the platform, and flushScreen sends them on
 * with the cursor. The static pointers describe the program constructed last.
 */
#include "tv/program.h"

#include "tv/desktop.h"
#include "tv/keys.h"
#include "tv/mem_mgr.h"
#include "tv/menu.h"
#include "tv/menu_bar.h"
#include "tv/status_line.h"
#include "tv/window.h"

#include <cstdint>

TProgram* TProgram::application = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TDesktop* TProgram::deskTop = nullptr;
int TProgram::appPalette = apColor;

namespace {

// 1 desktop; 2-7 menus; 8-15 blue, 16-23 cyan, 24-31 gray windows; 32-63 gray dialogs.
constexpr char colorPalette[] =
    "\x71"                                 // desktop: blue on light gray
    "\x70\x78\x74\x20\x28\x24"             // menu
    "\x17\x1F\x1A\x31\x31\x1E\x71\x1F"     // blue window
    "\x37\x3F\x3A\x13\x13\x3E\x21\x3F"     // cyan window
    "\x70\x7F\x7A\x13\x13\x70\x7F\x7F"     // gray window
    "\x70\x7F\x7A\x13\x13\x70\x70\x7F\x7E" // dialog frame, bars, static text, label
    "\x20\x2B\x2F\x78\x2E\x70"             // button
    "\x30\x3F\x3E"                         // cluster
    "\x1F\x2F\x1A"                         // input line
    "\x20\x72"                             // history button
    "\x31\x31"                             // history window scroll bar
    "\x30\x2F\x3E\x31"                     // list viewer
    "\x13"                                 // information pane
    "\x38\x70";                            // cluster disabled, reserved

// Has the same 63 entries in the same order as colorPalette. Views find colours by position, so a
// byte added or dropped in one table shifts every later entry.
constexpr char blackWhitePalette[] = "\x70"
                                     "\x70\x78\x7F\x07\x07\x0F"
                                     "\x07\x0F\x07\x70\x70\x07\x70\x0F"
                                     "\x07\x0F\x07\x70\x70\x07\x70\x0F"
                                     "\x70\x7F\x7F\x70\x07\x70\x07\x0F"
                                     "\x70\x7F\x7F\x70\x07\x70\x70\x7F\x7F"
                                     "\x07\x0F\x0F\x78\x0F\x78"
                                     "\x07\x0F\x0F"
                                     "\x07\x70\x0F"
                                     "\x07\x70"
                                     "\x70\x70"
                                     "\x07\x70\x0F\x07"
                                     "\x07"
                                     "\x08\x70";

constexpr char monochromePalette[] = "\x70"
                                     "\x70\x70\x7F\x07\x07\x0F"
                                     "\x07\x0F\x07\x07\x07\x07\x70\x0F"
                                     "\x07\x0F\x07\x07\x07\x07\x70\x0F"
                                     "\x70\x7F\x7F\x70\x07\x70\x07\x0F"
                                     "\x70\x7F\x7F\x07\x07\x70\x70\x7F\x7F"
                                     "\x07\x0F\x0F\x70\x0F\x70"
                                     "\x07\x0F\x0F"
                                     "\x07\x70\x0F"
                                     "\x07\x70"
                                     "\x07\x07"
                                     "\x07\x70\x0F\x07"
                                     "\x07"
                                     "\x07\x70";

} // namespace

// The base class is built before platform_, so aPlatform still holds the platform when its size is
// asked for; it must not be null.
TProgram::TProgram(std::unique_ptr<Platform> aPlatform, TProgInit init)
    : TGroup(TRect(TPoint{0, 0}, aPlatform->screenSize())), platform_(std::move(aPlatform)) {
    // Set before the factories run, so that code in them can already reach the program.
    application = this;
    // Eight colours carry the colour scheme (bright ones as bold); fewer get monochrome.
    appPalette = platform_->colourCount() >= 8 ? apColor : apMonochrome;
    showShadows = appPalette != apMonochrome;
    // The program is the root and has no owner to select, focus or expose it, so it starts out in
    // those states.
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    TRect extent = getExtent();
    // The init functions called from this constructor are TProgram's own, even where a derived
    // class has others; a different view has to come in through init. A factory may return null,
    // and the program then goes without that view.
    deskTop = init.createDeskTop ? init.createDeskTop(extent) : initDeskTop(extent);
    if (deskTop != nullptr) {
        insert(deskTop);
    }
    statusLine = init.createStatusLine ? init.createStatusLine(extent) : initStatusLine(extent);
    if (statusLine != nullptr) {
        insert(statusLine);
    }
    menuBar = init.createMenuBar ? init.createMenuBar(extent) : initMenuBar(extent);
    if (menuBar != nullptr) {
        insert(menuBar);
    }
    TGroup::draw();
}

TProgram::~TProgram() {
    // Comes first, while platform_ still exists: members are destroyed only after this body has
    // run.
    shutDown();
    // When a later program has taken over the statics, destroying this one leaves them alone.
    if (application == this) {
        application = nullptr;
        deskTop = nullptr;
        statusLine = nullptr;
        menuBar = nullptr;
    }
    theTopView = nullptr;
}

void TProgram::shutDown() {
    TGroup::shutDown();
}

TStatusLine* TProgram::initStatusLine(TRect r) {
    // The bottom edge b is exclusive: on a 25-row screen this leaves rows 24 to 25, the last line
    // alone.
    r.a.y = r.b.y - 1;
    TStatusDef def(0, 0xFFFF);
    def + TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit);
    stdStatusKeys(def);
    return new TStatusLine(r, std::move(def));
}

TMenuBar* TProgram::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return new TMenuBar(r, std::make_unique<TMenu>());
}

TDesktop* TProgram::initDeskTop(TRect r) {
    // Leaves out the menu bar's row and the status line's: of 25 rows, the desktop gets 1 up to
    // 24, which is 23 rows.
    r.a.y += 1;
    r.b.y -= 1;
    return new TDesktop(r);
}

// False while theTopView is some other view. insertWindow then refuses its window, and handleEvent
// leaves Alt with a digit to the views.
bool TProgram::canMoveFocus() {
    return theTopView == nullptr || theTopView == this;
}

// Takes over the dialog in every case, so the caller must not use the pointer afterwards. The data
// goes in before the run and is read back only when the result is not cmCancel; a cancelled dialog
// leaves the caller's data as it was.
std::uint16_t TProgram::executeDialog(TView* dialog, void* data) {
    // On failure validView has already destroyed the dialog, so nothing is left to free here.
    if (validView(dialog) == nullptr) {
        return cmCancel;
    }
    // Destroyed however the run ends, an exception included.
    std::unique_ptr<TView> owned(dialog);
    if (data != nullptr) {
        dialog->setData(data);
    }
    TGroup* host = deskTop != nullptr ? static_cast<TGroup*>(deskTop) : this;
    std::uint16_t result = host->execView(dialog);
    if (result != cmCancel && data != nullptr) {
        dialog->getData(data);
    }
    return result;
}

// A view that fails is destroyed here, and null tells the caller to drop its pointer. Memory is
// checked first, so a view is not asked whether it is valid when memory is short.
TView* TProgram::validView(TView* p) {
    if (p == nullptr) {
        return nullptr;
    }
    if (lowMemory()) {
        destroy(p);
        outOfMemory();
        return nullptr;
    }
    if (!p->valid(cmValid)) {
        destroy(p);
        return nullptr;
    }
    return p;
}

// A null result means that the window is gone: either validView destroyed it, or there was no
// desktop or no free focus to give it.
TWindow* TProgram::insertWindow(TWindow* window) {
    if (validView(window) == nullptr) {
        return nullptr;
    }
    if (canMoveFocus() && deskTop != nullptr) {
        deskTop->insert(window);
        return window;
    }
    destroy(window);
    return nullptr;
}

void TProgram::outOfMemory() {}

void TProgram::run() {
    execute();
}

const TPalette& TProgram::getPalette() const {
    // Each palette is built once, on first use. The length is passed explicitly, less one for the
    // zero that ends a string literal.
    static const TPalette color(std::string_view(colorPalette, sizeof colorPalette - 1));
    static const TPalette blackWhite(
        std::string_view(blackWhitePalette, sizeof blackWhitePalette - 1));
    static const TPalette monochrome(
        std::string_view(monochromePalette, sizeof monochromePalette - 1));
    switch (appPalette) {
    case apBlackWhite:
        return blackWhite;
    case apMonochrome:
        return monochrome;
    default:
        return color;
    }
}

void TProgram::idle() {
    if (statusLine != nullptr) {
        statusLine->update();
    }
    if (commandSetChanged) {
        // Cleared before the broadcast, so a command change made by a view that handles it raises
        // the flag again and is announced at the next idle.
        commandSetChanged = false;
        message(this, evBroadcast, cmCommandSetChanged, nullptr);
    }
    TVMemMgr::restoreSafetyPool();
    fireTimers();
}

TTimerId TProgram::setTimer(std::uint32_t timeoutMs, std::int32_t periodMs) {
    // Timers are set, collected and waited for by the same platform clock; mixing in another would
    // make them fire at the wrong time.
    return timers_.setTimer(platform_->clockMs(), timeoutMs, periodMs);
}

void TProgram::killTimer(TTimerId id) {
    timers_.killTimer(id);
}

// Undoes the packing in fireTimers; 0 means that the event is no timer broadcast.
TTimerId TProgram::expiredTimer(const TEvent& event) {
    if (event.what != evBroadcast || event.message.command != cmTimerExpired) {
        return 0;
    }
    return static_cast<TTimerId>(reinterpret_cast<std::uintptr_t>(event.message.infoPtr));
}

void TProgram::fireTimers() {
    if (timers_.empty()) {
        return;
    }
    // Each expired timer gets its own broadcast, with the id carried as the pointer's value: id 5
    // travels as address 5, which must never be dereferenced.
    for (TTimerId id : timers_.collectExpired(platform_->clockMs())) {
        message(this, evBroadcast, cmTimerExpired,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    }
}

void TProgram::putEvent(TEvent& event) {
    // There is one slot only: a second put before the next getEvent replaces the first. Events
    // from keepEvent queue up instead and come out in order, after this one.
    pending_ = event;
}

void TProgram::keepEvent(const TEvent& event) {
    kept_.push_back(event);
}

bool TProgram::eventAvail() {
    if (pending_.what != evNothing || !kept_.empty()) {
        return true;
    }
    TEvent e;
    if (nextPlatformEvent(e, 0)) {
        // The poll has taken the event from the platform, so it is stored for getEvent. It has
        // been through trackMouse already, which is why getEvent does not track pending events.
        pending_ = e;
        return true;
    }
    return false;
}

void TProgram::trackMouse(const TEvent& event) {
    if (event.what == evMouseDown) {
        mouseHeld_ = true;
        repeating_ = false;
        // getEvent sends this press again as evMouseAuto while the button is held; later moves
        // change only its position.
        lastMouse_ = event;
        heldSinceMs_ = platform_->clockMs();
    } else if (event.what == evMouseUp) {
        mouseHeld_ = false;
    } else if (event.what == evMouseMove && mouseHeld_) {
        // A move with no button down means the release was missed: stop repeating.
        mouseHeld_ = event.mouse.buttons != 0;
        lastMouse_.mouse.where = event.mouse.where;
    }
}

bool TProgram::nextPlatformEvent(TEvent& event, int timeoutMs) {
    if (!platform_->waitEvent(event, timeoutMs)) {
        return false;
    }
    trackMouse(event);
    return true;
}

void TProgram::getEvent(TEvent& event) {
    if (pending_.what != evNothing) {
        event = pending_;
        pending_ = TEvent();
    } else if (!kept_.empty()) {
        event = kept_.front();
        kept_.pop_front();
        trackMouse(event);
    } else if (!nextPlatformEvent(event, 0)) {
        idle();
        // Follows idle so that whatever idle changed is on the screen before the wait, which may
        // be long.
        flushScreen();
        // Block for input; a held mouse button needs a time out, for auto-repeat, and so does
        // the next timer.
        int timeout = -1;
        if (mouseHeld_) {
            timeout = repeating_ ? repeatIntervalMs : repeatDelayMs;
        }
        int untilTimer = timers_.timeUntilNext(platform_->clockMs());
        // A negative untilTimer means that no timer runs. With a repeat due in 300 ms and a timer
        // in 120, the wait becomes 120 and counts as the timer's; at a tie the repeat wins.
        bool forTimer = untilTimer >= 0 && (timeout < 0 || untilTimer < timeout);
        if (forTimer) {
            timeout = untilTimer;
        }
        if (!nextPlatformEvent(event, timeout)) {
            // A wait that ran out for a timer returns an empty event; the timer itself fires from
            // a later idle. Only a wait that ran its full repeat time makes an evMouseAuto.
            event = TEvent();
            if (mouseHeld_ && !forTimer) {
                repeating_ = true;
                event = lastMouse_;
                event.what = evMouseAuto;
                event.mouse.eventFlags = 0;
            }
        }
    }
    // The size change is used up here and the caller gets an empty event; views learn of it from
    // the broadcast in setScreenSize.
    if (event.what == evCommand && event.message.command == cmScreenChanged) {
        setScreenSize();
        event = TEvent();
        return;
    }
    if (statusLine == nullptr) {
        return;
    }
    // The status line sees keys before the caller does, whichever view is modal. A click goes to
    // it only when it is the first view found under the mouse.
    bool onStatus = event.what == evMouseDown && firstThat([&](TView* v) {
                                                     return v->containsMouse(event);
                                                 }) == static_cast<TView*>(statusLine);
    if (event.what == evKeyDown || onStatus) {
        statusLine->handleEvent(event);
    }
}

void TProgram::handleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        char c = getAltChar(event.keyDown.keyCode);
        if (c >= '1' && c <= '9' && event.keyDown.charCode == 0 && canMoveFocus()) {
            // The digit becomes the window number, so '3' sends 3. A non-null answer means that a
            // window took it; otherwise the key goes on to the views.
            auto number = reinterpret_cast<void*>(static_cast<std::intptr_t>(c - '0'));
            if (message(deskTop, evBroadcast, cmSelectWindowNum, number) != nullptr) {
                clearEvent(event);
            }
        }
    }
    TGroup::handleEvent(event);
    // Tested after the group has handled the event, so a view that clears cmQuit keeps the program
    // running.
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void TProgram::setScreenSize() {
    TRect r(TPoint{0, 0}, platform_->screenSize());
    // The new bounds come before the broadcast, so views that react to it already see the new
    // size.
    changeBounds(r);
    TGroup::draw();
    message(this, evBroadcast, cmScreenChanged, nullptr);
}

void TProgram::propagate(const TRect& area) {
    if (deferWhileLocked(area)) {
        return;
    }
    TRect r = area;
    // Cuts off what lies outside the screen: an area from column -2 to 10 writes 10 cells from
    // column 0.
    r.intersect(getExtent());
    for (int y = r.a.y; y < r.b.y; ++y) {
        platform_->writeRow(r.a.x, y, cellAt(r.a.x, y), r.width());
    }
}

void TProgram::updateCursor() {
    // Follows the current views down to the innermost one, the only view whose cursor can show.
    TView* v = current;
    while (v != nullptr) {
        auto* g = dynamic_cast<TGroup*>(v);
        if (g == nullptr || g->current == nullptr) {
            break;
        }
        v = g->current;
    }
    if (v == nullptr || (v->state & (sfCursorVis | sfFocused)) != (sfCursorVis | sfFocused)) {
        platform_->setCursor({0, 0}, false);
        return;
    }
    TPoint p = v->cursor;
    if (!v->getExtent().contains(p)) {
        platform_->setCursor({0, 0}, false);
        return;
    }
    // The cursor shows only where no view in front covers it.
    for (const TView* w = v; w->owner != nullptr; w = w->owner) {
        // Turns p into the owner's coordinates, level by level: a cursor at (3, 1) in a view at
        // (10, 5) of a window at (20, 2) ends at (33, 8). At each level it must still lie inside
        // the owner, or it is hidden.
        p += w->origin;
        const TGroup* o = w->owner;
        if (!o->getExtent().contains(p)) {
            platform_->setCursor({0, 0}, false);
            return;
        }
        // Lower indexes lie further in front, so only the siblings before w can cover it.
        int depth = o->indexOf(w);
        for (int i = 0; i < depth; ++i) {
            const TView* front = o->at(i);
            if ((front->state & sfVisible) && front->getBounds().contains(p)) {
                platform_->setCursor({0, 0}, false);
                return;
            }
        }
    }
    platform_->setCursor(p, true, (v->state & sfCursorIns) != 0);
}

void TProgram::flushScreen() {
    // Placed before the flush so that the cursor goes out with the cells it belongs to.
    updateCursor();
    platform_->flush();
}
