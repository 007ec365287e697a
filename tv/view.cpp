/*
 * Gives a rectangular view its place in a tree of owners, its cells and its default behaviour.
 * Drawing stores cells in the view itself, and where they changed the owner is asked to recompose
 * that area. Position changes pass through locate and changeBounds, while events, colours and
 * coordinates are resolved by walking up the owner chain. The set of enabled commands, the modal
 * top view and the shadow settings are static, so all views share them.
 */
#include "tv/view.h"

#include "tv/group.h"
#include "tv/keys.h"

#include <algorithm>
#include <climits>

TCommandSet TView::initialCommands() {
    TCommandSet all;
    all.setAll(true);
    // Window commands are on only while a window that allows them is selected.
    for (std::uint16_t c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) {
        all.disableCmd(c);
    }
    return all;
}

TCommandSet TView::curCommandSet = initialCommands();
// The functions here only raise this flag; code that reacts to a change has to lower it again.
bool TView::commandSetChanged = false;
TView* TView::theTopView = nullptr;
bool TView::showShadows = true;
TPoint TView::shadowSize{2, 1};
std::uint8_t TView::shadowAttr = 0x08;

TView::TView(const TRect& bounds) {
    setBounds(bounds);
}

TView::~TView() {
    if (owner != nullptr) {
        // The owner hands back its ownership of this view, whose destructor is already running;
        // release drops it so the view is not deleted a second time.
        owner->remove(this).release();
    }
    // topView returns this pointer without a check, so it must not outlive the view.
    if (theTopView == this) {
        theTopView = nullptr;
    }
}

void TView::sizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    // A view with an owner may grow to the owner's size at most; gfFixed or the lack of an owner
    // lifts that limit.
    if (owner != nullptr && (growMode & gfFixed) == 0) {
        max = owner->size;
    } else {
        max = {INT_MAX, INT_MAX};
    }
}

TRect TView::getBounds() const {
    return TRect(origin, origin + size);
}

TRect TView::getExtent() const {
    return TRect(0, 0, size.x, size.y);
}

TRect TView::getClipRect() const {
    TRect clip = getExtent();
    TPoint offset{0, 0};
    // Each owner's extent is moved into this view's coordinates by the origins summed so far. For
    // a view 30 wide at column 5 of an owner 20 wide, the owner covers columns -5 to 15, so the
    // clip is 0 to 15.
    for (const TView* v = this; v->owner != nullptr; v = v->owner) {
        offset += v->origin;
        TRect ownerExtent = v->owner->getExtent();
        ownerExtent.move(-offset.x, -offset.y);
        clip.intersect(ownerExtent);
    }
    return clip;
}

bool TView::mouseInView(TPoint mouse) const {
    return getExtent().contains(makeLocal(mouse));
}

bool TView::containsMouse(const TEvent& event) const {
    return (state & sfVisible) != 0 && mouseInView(event.mouse.where);
}

// The caller's rectangle is changed in place to the size that was allowed. Bounds equal to the
// current ones cause no drawing at all.
void TView::locate(TRect& bounds) {
    fitSizeLimits(bounds);
    if (bounds == getBounds()) {
        return;
    }
    // Taken before the change: united with the new area, it lets one repaint both clear the cells
    // left behind and show the new ones, shadows included.
    TRect old = shadowedBounds();
    changeBounds(bounds);
    if (owner != nullptr && (state & sfVisible) != 0) {
        old.unite(shadowedBounds());
        drawUnderRect(old);
    }
}

void TView::fitSizeLimits(TRect& bounds) {
    TPoint min, max;
    sizeLimits(min, max);
    // The top-left corner stays and the far edge gives way. std::clamp needs its low bound not
    // above the high one, hence the inner max; when the two limits conflict, the minimum wins.
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
}

void TView::moveGrow(TPoint p, TPoint s, TRect& limits, TPoint minSize, TPoint maxSize,
                     std::uint8_t mode) {
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    // At least one cell stays inside the limits.
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    // With rows 0 to 25 and a height of 10, p.y is held between -9 and 24.
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
    // These flags tighten the rule to whole edges. The high limits come last and so win for a view
    // larger than the limits: 90 wide in columns 0 to 80 with both flags ends at p.x = -10.
    if (mode & dmLimitLoX) {
        p.x = std::max(p.x, limits.a.x);
    }
    if (mode & dmLimitLoY) {
        p.y = std::max(p.y, limits.a.y);
    }
    if (mode & dmLimitHiX) {
        p.x = std::min(p.x, limits.b.x - s.x);
    }
    if (mode & dmLimitHiY) {
        p.y = std::min(p.y, limits.b.y - s.y);
    }
    TRect r(p.x, p.y, p.x + s.x, p.y + s.y);
    locate(r);
}

void TView::dragView(TEvent& event, std::uint8_t mode, TRect& limits, TPoint minSize,
                     TPoint maxSize) {
    // The state stays on while the inner loop reads events, and getHelpCtx answers hcDragging for
    // that time.
    setState(sfDragging, true);
    if (event.what == evMouseDown) {
        dragByMouse(event, mode, limits, minSize, maxSize);
    } else {
        dragByKeys(event, mode, limits, minSize, maxSize);
    }
    setState(sfDragging, false);
}

void TView::dragByMouse(TEvent& event, std::uint8_t mode, TRect& limits, TPoint minSize,
                        TPoint maxSize) {
    TPoint local = owner != nullptr ? owner->makeLocal(event.mouse.where) : event.mouse.where;
    if (mode & dmDragMove) {
        // The distance from the mouse to the origin stays constant, so the grabbed cell stays
        // under the mouse: origin (10, 5) gripped at (14, 5) gives (-4, 0), and the mouse at (20,
        // 7) then puts the origin at (16, 7).
        TPoint grip = origin - local;
        while (mouseEvent(event, evMouseMove | evMouseAuto)) {
            local = owner != nullptr ? owner->makeLocal(event.mouse.where) : event.mouse.where;
            moveGrow(local + grip, size, limits, minSize, maxSize, mode);
        }
    } else if (mode & dmDragGrow) {
        // The same idea for the size: 30 by 10 gripped at (39, 14) gives (-9, -4), so the mouse at
        // (42, 15) makes it 33 by 11.
        TPoint grip = size - local;
        while (mouseEvent(event, evMouseMove | evMouseAuto)) {
            local = owner != nullptr ? owner->makeLocal(event.mouse.where) : event.mouse.where;
            moveGrow(origin, local + grip, limits, minSize, maxSize, mode);
        }
    }
}

void TView::dragByKeys(TEvent& event, std::uint8_t mode, TRect& limits, TPoint minSize,
                       TPoint maxSize) {
    // Each key takes effect at once, so Esc needs the starting bounds to go back to.
    TRect saved = getBounds();
    for (;;) {
        // Read again for each key, because moveGrow may have held back the previous step.
        TPoint p = origin;
        TPoint s = size;
        keyEvent(event);
        bool shift = (event.keyDown.controlKeyState & kbShift) != 0;
        // Shift decides between growing and moving for the plain arrows only; the Ctrl arrows,
        // Home, End, PgUp and PgDn move whenever dmDragMove allows it.
        bool grow = shift && (mode & dmDragGrow) != 0;
        bool move = !shift && (mode & dmDragMove) != 0;
        switch (event.keyDown.keyCode) {
        case kbLeft:
            grow ? --s.x : (move ? --p.x : 0);
            break;
        case kbRight:
            grow ? ++s.x : (move ? ++p.x : 0);
            break;
        case kbUp:
            grow ? --s.y : (move ? --p.y : 0);
            break;
        case kbDown:
            grow ? ++s.y : (move ? ++p.y : 0);
            break;
        case kbCtrlLeft:
            if (mode & dmDragMove) {
                p.x -= 8;
            }
            break;
        case kbCtrlRight:
            if (mode & dmDragMove) {
                p.x += 8;
            }
            break;
        case kbHome:
            if (mode & dmDragMove) {
                p.x = limits.a.x;
            }
            break;
        case kbEnd:
            if (mode & dmDragMove) {
                p.x = limits.b.x - s.x;
            }
            break;
        case kbPgUp:
            if (mode & dmDragMove) {
                p.y = limits.a.y;
            }
            break;
        case kbPgDn:
            if (mode & dmDragMove) {
                p.y = limits.b.y - s.y;
            }
            break;
        case kbEnter:
            return;
        case kbEsc:
            locate(saved);
            return;
        default:
            // Any other key is dropped and the loop waits for the next one.
            continue;
        }
        moveGrow(p, s, limits, minSize, maxSize, mode);
    }
}

namespace {

// value * to / from, rounded to the nearest (halves away from zero).
int scaled(int value, int to, int from) {
    // The product is formed in 64 bits since two int factors can overflow an int. For 5 * 3 / 2 it
    // is 15, plus a half of 1, and 16 / 2 gives 8; a value of -5 gives -8.
    long long product = static_cast<long long>(value) * to;
    long long half = from / 2;
    return static_cast<int>(product >= 0 ? (product + half) / from : (product - half) / from);
}

} // namespace

// Each edge follows the owner by itself, as its own growMode flag says. When the owner goes from
// 80 to 100 columns, a right edge at 60 moves to 80, or to 75 with gfGrowRel. Edges without a flag
// stay where ref has them.
TRect TView::followedBounds(const TRect& ref, TPoint refOwnerSize) const {
    TRect bounds = ref;
    if (owner == nullptr) {
        return bounds;
    }
    const TPoint now = owner->size;
    auto follow = [&](int& value, int nowSize, int refSize) {
        if ((growMode & gfGrowRel) == 0) {
            value += nowSize - refSize;
        } else if (refSize > 0) {
            value = scaled(value, nowSize, refSize);
        }
    };
    if (growMode & gfGrowLoX) {
        follow(bounds.a.x, now.x, refOwnerSize.x);
    }
    if (growMode & gfGrowLoY) {
        follow(bounds.a.y, now.y, refOwnerSize.y);
    }
    if (growMode & gfGrowHiX) {
        follow(bounds.b.x, now.x, refOwnerSize.x);
    }
    if (growMode & gfGrowHiY) {
        follow(bounds.b.y, now.y, refOwnerSize.y);
    }
    return bounds;
}

void TView::calcBounds(TRect& bounds) {
    // Worked out from the reference and not from the current bounds, so rounding does not add up
    // over a series of resizes.
    bounds = followedBounds(refBounds_, refOwnerSize_);
    fitSizeLimits(bounds);
}

void TView::followOwner() {
    TRect ref = refBounds_;
    TPoint refOwnerSize = refOwnerSize_;
    TRect r;
    calcBounds(r);
    changeBounds(r);
    // changeBounds reaches setBounds, which makes the new bounds the reference. Putting the old
    // reference back lets a view squeezed by a small owner regain its shape when the owner grows
    // again.
    refBounds_ = ref;
    refOwnerSize_ = refOwnerSize;
}

void TView::rememberBounds() {
    refBounds_ = getBounds();
    refOwnerSize_ = owner != nullptr ? owner->size : TPoint{};
}

void TView::changeBounds(const TRect& bounds) {
    setBounds(bounds);
    // Draws the view in its new place only; repainting the cells it left is up to the caller, as
    // locate does.
    drawView();
}

void TView::growTo(int x, int y) {
    TRect r(origin.x, origin.y, origin.x + x, origin.y + y);
    locate(r);
}

void TView::moveTo(int x, int y) {
    TRect r(x, y, x + size.x, y + size.y);
    locate(r);
}

void TView::setBounds(const TRect& bounds) {
    origin = bounds.a;
    // Inverted bounds give a size of 0, which keeps the cell count in resizeCells from going
    // negative.
    TPoint newSize{std::max(0, bounds.width()), std::max(0, bounds.height())};
    // A move keeps the cells drawn; only a new size needs new ones.
    if (newSize != size || cells_.empty()) {
        size = newSize;
        resizeCells();
    }
    // Bounds set on an owner without any room (a screen of one or two rows) would scale from
    // nothing later; the reference from before stays.
    if (owner == nullptr || (owner->size.x > 0 && owner->size.y > 0)) {
        rememberBounds();
    }
}

void TView::resizeCells() {
    // The old contents are not carried over, so a draw has to follow a change of size.
    cells_.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y),
                  TScreenCell{' ', 0x07});
}

std::uint16_t TView::getHelpCtx() {
    if (state & sfDragging) {
        return hcDragging;
    }
    return helpCtx;
}

bool TView::valid(std::uint16_t) {
    return true;
}

void TView::hide() {
    if (state & sfVisible) {
        setState(sfVisible, false);
    }
}

void TView::show() {
    if ((state & sfVisible) == 0) {
        setState(sfVisible, true);
    }
}

void TView::draw() {
    TDrawBuffer b;
    // One row of blanks is enough, as writeLine repeats it for the full height.
    b.moveChar(0, ' ', static_cast<std::uint8_t>(getColor(1)), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

void TView::drawView() {
    if ((state & sfVisible) == 0) {
        return;
    }
    // A window behind a zoomed one costs nothing to draw until it shows again.
    if (TView* hidden = hiddenBehindOthers()) {
        // The mark goes on the covered view in the chain, which may be an owner far above this
        // one.
        hidden->drawPending_ = true;
        return;
    }
    // The rows that one draw changes reach the screen in one repaint of the owner.
    struct OwnerLock {
        TGroup* owner;
        explicit OwnerLock(TGroup* g) : owner(g) {
            if (owner != nullptr) {
                owner->lock();
            }
        }
        // Runs on each way out of drawView, an exception from draw included, so the owner's lock
        // is always paired with an unlock.
        ~OwnerLock() {
            if (owner != nullptr) {
                owner->unlock();
            }
        }
        OwnerLock(const OwnerLock&) = delete;
        OwnerLock& operator=(const OwnerLock&) = delete;
    } lock(owner);
    draw();
}

TView* TView::hiddenBehindOthers() {
    for (TView* v = this; v->owner != nullptr; v = v->owner) {
        if (v->owner->hidesChild(*v)) {
            return v;
        }
    }
    return nullptr;
}

bool TView::exposed() const {
    const TView* v = this;
    for (; v != nullptr; v = v->owner) {
        if ((v->state & sfVisible) == 0) {
            return false;
        }
        if (v->owner == nullptr) {
            break;
        }
    }
    // Being visible all the way up is not enough: the chain must also end at the screen's root, so
    // a view in a group not yet inserted there is not exposed.
    return v != nullptr && v->isScreenRoot();
}

bool TView::isScreenRoot() const {
    return false;
}

bool TView::focus() {
    if ((state & (sfSelected | sfModal)) != 0 || owner == nullptr) {
        return true;
    }
    // Focus is won from the outside in: the owner first, then the consent of the view that holds
    // the focus there, and only then the selection. A refusal at either step leaves this view
    // unselected.
    if (!owner->focus()) {
        return false;
    }
    if (!owner->currentReleasesFocus()) {
        return false;
    }
    select();
    return true;
}

void TView::hideCursor() {
    setState(sfCursorVis, false);
}

void TView::showCursor() {
    setState(sfCursorVis, true);
}

void TView::blockCursor() {
    setState(sfCursorIns, true);
}

void TView::normalCursor() {
    setState(sfCursorIns, false);
}

void TView::setCursor(int x, int y) {
    cursor = {x, y};
}

void TView::resetCursor() {}

std::size_t TView::dataSize() {
    return 0;
}

void TView::getData(void*) {}

void TView::setData(void*) {}

void TView::awaken() {}

void TView::clearEvent(TEvent& event) {
    event.what = evNothing;
    // Leaves the handler's address in the cleared event, which is how message can tell its caller
    // who answered.
    event.message.infoPtr = this;
}

bool TView::eventAvail() {
    return owner != nullptr && owner->eventAvail();
}

void TView::getEvent(TEvent& event) {
    if (owner != nullptr) {
        owner->getEvent(event);
    } else {
        event.what = evNothing;
    }
}

void TView::putEvent(TEvent& event) {
    if (owner != nullptr) {
        owner->putEvent(event);
    }
}

void TView::putCommand(std::uint16_t command, void* infoPtr) {
    TEvent event;
    event.what = evCommand;
    event.message.command = command;
    event.message.infoPtr = infoPtr;
    putEvent(event);
}

void TView::handleEvent(TEvent& event) {
    if (event.what != evMouseDown) {
        return;
    }
    if ((state & (sfSelected | sfDisabled)) == 0 && (options & ofSelectable) != 0) {
        // The click that selects a view is normally used up by that. With ofFirstClick it stays
        // alive, so a derived class can also act on it, but not when the focus was refused.
        if (!focus() || (options & ofFirstClick) == 0) {
            clearEvent(event);
        }
    }
}

bool TView::mouseEvent(TEvent& event, std::uint16_t mask) {
    // Events outside the mask are read and dropped. The release of the button is accepted whatever
    // the mask, so a loop on this function ends with it even if the caller did not ask for it.
    do {
        getEvent(event);
    } while ((event.what & (mask | evMouseUp)) == 0);
    return event.what != evMouseUp;
}

void TView::keyEvent(TEvent& event) {
    do {
        getEvent(event);
    } while (event.what != evKeyDown);
}

void TView::endModal(std::uint16_t command) {
    TView* top = topView();
    // A view that is itself the top does nothing here; ending its own modal loop is left to the
    // class that runs one.
    if (top != nullptr && top != this) {
        top->endModal(command);
    }
}

std::uint16_t TView::execute() {
    return cmCancel;
}

bool TView::commandEnabled(std::uint16_t command) {
    return curCommandSet.has(command);
}

void TView::disableCommands(const TCommandSet& commands) {
    TCommandSet before = curCommandSet;
    curCommandSet.disableCmd(commands);
    // Disabling commands that are already off changes nothing and raises no flag, while a flag
    // raised earlier is kept.
    commandSetChanged = commandSetChanged || !(before == curCommandSet);
}

void TView::enableCommands(const TCommandSet& commands) {
    TCommandSet before = curCommandSet;
    curCommandSet.enableCmd(commands);
    commandSetChanged = commandSetChanged || !(before == curCommandSet);
}

void TView::disableCommand(std::uint16_t command) {
    disableCommands(TCommandSet{command});
}

void TView::enableCommand(std::uint16_t command) {
    enableCommands(TCommandSet{command});
}

void TView::getCommands(TCommandSet& commands) {
    commands = curCommandSet;
}

void TView::setCommands(const TCommandSet& commands) {
    // The comparison has to come before the assignment, which would make both sets equal.
    commandSetChanged = commandSetChanged || !(curCommandSet == commands);
    curCommandSet = commands;
}

void TView::setCmdState(const TCommandSet& commands, bool enable) {
    if (enable) {
        enableCommands(commands);
    } else {
        disableCommands(commands);
    }
}

// Takes up to two palette indices, one in each byte: 0x0201 yields the attribute of index 1 in the
// low byte and that of index 2 in the high byte. A high byte of 0 means no second colour and stays
// 0 instead of becoming errorAttr.
TAttrPair TView::getColor(std::uint16_t color) {
    TAttrPair low = mapColor(static_cast<std::uint8_t>(color & 0xFF));
    TAttrPair high = 0;
    if ((color >> 8) != 0) {
        high = mapColor(static_cast<std::uint8_t>(color >> 8));
    }
    return static_cast<TAttrPair>(low | (high << 8));
}

const TPalette& TView::getPalette() const {
    static const TPalette none;
    return none;
}

std::uint8_t TView::mapColor(std::uint8_t index) {
    if (index == 0) {
        return errorAttr;
    }
    // Each palette turns the index into one for the next owner's palette, and what comes out after
    // the last owner is the attribute. If entry 1 here is 6, entry 6 of the owner's palette is
    // looked up next. An empty palette passes the index on unchanged.
    for (const TView* v = this; v != nullptr; v = v->owner) {
        const TPalette& p = v->getPalette();
        if (p.empty()) {
            continue;
        }
        if (index > p.size()) {
            return errorAttr;
        }
        index = p[index];
        if (index == 0) {
            return errorAttr;
        }
    }
    return index;
}

bool TView::canSelect() const {
    // Masking both bits and comparing with sfVisible tests in one step that the view is visible
    // and not disabled.
    return (options & ofSelectable) != 0 && (state & (sfVisible | sfDisabled)) == sfVisible;
}

void TView::select() {
    if (!canSelect()) {
        return;
    }
    if (options & ofTopSelect) {
        // Reordering can make the owner choose its current view anew, so it comes before
        // setCurrent, which then has the last word.
        makeFirst();
    }
    if (owner != nullptr) {
        owner->setCurrent(this, SelectMode::normalSelect);
    }
}

void TView::setState(std::uint16_t aState, bool enable) {
    if (enable) {
        state |= aState;
    } else {
        state &= static_cast<std::uint16_t>(~aState);
    }
    if (owner == nullptr) {
        return;
    }
    // The whole argument is compared, so a call with several flags at once changes the bits but
    // runs none of these effects; pass sfVisible, sfShadow or sfFocused alone.
    switch (aState) {
    case sfVisible:
        if (enable) {
            drawView();
        }
        // Needed both ways: showing puts the view into the owner's picture, hiding brings back
        // what lay beneath it.
        drawUnderRect(shadowedBounds());
        if (options & ofSelectable) {
            // Visibility is part of canSelect, so the owner's current view may have to change.
            owner->resetCurrent();
        }
        break;
    case sfShadow: {
        // shadowedBounds would leave the shadow out once the flag is cleared, and its cells would
        // stay on the screen; the area is therefore built by hand.
        TRect r = getBounds();
        r.b += shadowSize;
        drawUnderRect(r);
        break;
    }
    case sfFocused:
        message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
        break;
    default:
        break;
    }
}

TPoint TView::makeGlobal(TPoint source) const {
    for (const TView* v = this; v != nullptr; v = v->owner) {
        source += v->origin;
    }
    return source;
}

TPoint TView::makeLocal(TPoint source) const {
    for (const TView* v = this; v != nullptr; v = v->owner) {
        source -= v->origin;
    }
    return source;
}

TView* TView::nextView() const {
    if (owner == nullptr) {
        return nullptr;
    }
    int i = owner->indexOf(this);
    return owner->at(i + 1);
}

TView* TView::prevView() const {
    if (owner == nullptr) {
        return nullptr;
    }
    int i = owner->indexOf(this);
    return i > 0 ? owner->at(i - 1) : nullptr;
}

TView* TView::next() const {
    TView* n = nextView();
    // Goes round from the last view to the first, so a walk over the siblings must stop when it is
    // back at its start.
    return n != nullptr || owner == nullptr ? n : owner->first();
}

TView* TView::prev() const {
    TView* p = prevView();
    return p != nullptr || owner == nullptr ? p : owner->last();
}

void TView::makeFirst() {
    if (owner != nullptr) {
        putInFrontOf(owner->first());
    }
}

void TView::putInFrontOf(TView* target) {
    // A null target means the end of the order, behind all siblings; a target under another owner
    // is ignored.
    if (owner == nullptr || target == this || (target != nullptr && target->owner != owner)) {
        return;
    }
    // A view already in the wanted place is left alone, which saves a repaint and a new choice of
    // the current view.
    if (target != nullptr && nextView() == target) {
        return;
    }
    if (target == nullptr && nextView() == nullptr) {
        return;
    }
    owner->moveView(this, target);
    if (state & sfVisible) {
        drawUnderRect(shadowedBounds());
        if (options & ofSelectable) {
            owner->resetCurrent();
        }
    }
}

TView* TView::topView() {
    if (theTopView != nullptr) {
        return theTopView;
    }
    TView* p = this;
    // The search begins with the view itself and gives null when neither it nor an owner is modal.
    while (p != nullptr && (p->state & sfModal) == 0) {
        p = p->owner;
    }
    return p;
}

void TView::writeBuf(int x, int y, int w, int h, const TDrawBuffer& buf) {
    // The buffer is read as rows of w cells laid end to end, so only as many rows are written as
    // it can hold. A width below 1 counts as 1 to avoid dividing by zero.
    int rows = std::min(h, TDrawBuffer::maxViewWidth / std::max(1, w));
    writeBuf(x, y, w, rows, buf.data());
}

void TView::writeBuf(int x, int y, int w, int h, const TScreenCell* cells) {
    TRect area(x, y, x + w, y + h);
    area.intersect(getExtent());
    if (area.isEmpty()) {
        return;
    }
    bool changed = false;
    for (int row = area.a.y; row < area.b.y; ++row) {
        for (int col = area.a.x; col < area.b.x; ++col) {
            // The source index counts from the unclipped x and y: with x = -2, column 0 takes the
            // third cell of its row. Unlike ||, |= still calls store after a change was found.
            changed |= store(row * size.x + col, cells[(row - y) * w + (col - x)]);
        }
    }
    if (changed) {
        propagate(area);
    }
}

void TView::writeChar(int x, int y, char c, std::uint8_t color, int count) {
    count = std::min(count, TDrawBuffer::maxViewWidth);
    TDrawBuffer b;
    b.moveChar(0, c, mapColor(color), count);
    writeBuf(x, y, count, 1, b.data());
}

void TView::writeLine(int x, int y, int w, int h, const TDrawBuffer& buf) {
    // A view wider than a draw buffer (a very wide terminal) shows only what the buffer holds.
    TRect area(x, y, x + std::min(w, TDrawBuffer::maxViewWidth), y + h);
    area.intersect(getExtent());
    if (area.isEmpty()) {
        return;
    }
    bool changed = false;
    for (int row = area.a.y; row < area.b.y; ++row) {
        for (int col = area.a.x; col < area.b.x; ++col) {
            // The row plays no part in the index, so each row gets the same line, where writeBuf
            // would read on to the next one.
            changed |= store(row * size.x + col, buf[col - x]);
        }
    }
    if (changed) {
        propagate(area);
    }
}

// Cells the view already shows need not be shown again: the owner's composition of them
// stands, and moves, reorderings and exposures compose the owner anew on their own.
bool TView::store(int index, const TScreenCell& cell) {
    TScreenCell& kept = cells_[static_cast<std::size_t>(index)];
    if (kept == cell) {
        return false;
    }
    kept = cell;
    return true;
}

void TView::writeStr(int x, int y, std::string_view text, std::uint8_t color) {
    TDrawBuffer b;
    int n = b.moveStr(0, text, mapColor(color));
    writeBuf(x, y, n, 1, b.data());
}

void TView::shutDown() {}

const TScreenCell* TView::cellAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) {
        return nullptr;
    }
    // Points into the view's own storage, which resizeCells refills; do not keep it across a
    // change of size.
    return &cells_[static_cast<std::size_t>(y * size.x + x)];
}

void TView::propagate(const TRect& area) {
    // A hidden view still stores what is written to it, but its owner's picture is not touched
    // until setState shows it.
    if (owner == nullptr || (state & sfVisible) == 0) {
        return;
    }
    TRect r = area;
    r.move(origin.x, origin.y);
    owner->recompose(r);
}

void TView::drawUnderRect(const TRect& area) {
    // The area is in the owner's coordinates, as getBounds gives it, not in the view's own.
    if (owner != nullptr) {
        owner->recompose(area);
    }
}

TRect TView::shadowedBounds() const {
    TRect r = getBounds();
    if (state & sfShadow) {
        r.b += shadowSize;
    }
    return r;
}

TView* message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr) {
    if (receiver == nullptr) {
        return nullptr;
    }
    TEvent event;
    event.what = what;
    event.message.command = command;
    event.message.infoPtr = infoPtr;
    // The call is direct, not queued: the receiver has finished with the event when this returns.
    // A result other than null names the view that cleared it, so a broadcast can serve as a
    // question.
    receiver->handleEvent(event);
    if (event.what == evNothing) {
        return static_cast<TView*>(event.message.infoPtr);
    }
    return nullptr;
}
