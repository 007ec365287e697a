/*
 * Runs a view made of other views: it routes events to them, tracks which one is current, and
 * builds its own cells from theirs. views_ runs front to back, so mouse hits search it from the
 * start, while painting and data records walk it in reverse. Redrawing goes through lockFlag and
 * dirty_: between lock and the last unlock, changed areas are merged, then compose rebuilds them
 * once and propagate hands them up. A modal view runs inside execView, which changes shared state
 * such as theTopView and the command set and puts it back afterwards.
 */
#include "tv/group.h"

#include <algorithm>

namespace {

// Restores what execView changed, also when the modal loop is left by an exception.
class ModalScope {
public:
    // Saves everything before changing anything, because setCurrent and insert below alter the
    // very values being kept.
    ModalScope(TGroup& group, TView& view) : group_(group), view_(view) {
        saveOptions_ = view.options;
        saveOwner_ = view.owner;
        saveTopView_ = TView::theTopView;
        saveCurrent_ = group.current;
        TView::getCommands(saveCommands_);
        TView::theTopView = &view;
        view.options &= static_cast<std::uint16_t>(~ofSelectable);
        view.setState(sfModal, true);
        // enterSelect leaves sfSelected on the previous current view. The destructor's leaveSelect
        // relies on that: it returns the focus to the old view without selecting it again.
        group.setCurrent(&view, SelectMode::enterSelect);
        if (saveOwner_ == nullptr) {
            group.insert(&view);
        }
    }
    ~ModalScope() {
        // A view that came without an owner goes back to its caller: release gives up the
        // unique_ptr without destroying the view. The owner test covers a view that left the group
        // during the run.
        if (saveOwner_ == nullptr && view_.owner == &group_) {
            group_.remove(&view_).release();
        }
        // The earlier current view may have been removed while the modal view ran, so its pointer
        // is looked up in the list before it is used.
        TView* restore = group_.indexOf(saveCurrent_) >= 0 ? saveCurrent_ : nullptr;
        group_.setCurrent(restore, SelectMode::leaveSelect);
        view_.setState(sfModal, false);
        view_.options = saveOptions_;
        TView::theTopView = saveTopView_;
        TView::setCommands(saveCommands_);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    TGroup& group_;
    TView& view_;
    std::uint16_t saveOptions_ = 0;
    TGroup* saveOwner_ = nullptr;
    TView* saveTopView_ = nullptr;
    TView* saveCurrent_ = nullptr;
    TCommandSet saveCommands_;
};

} // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable | ofBuffered;
    eventMask = 0xFFFF;
}

TGroup::~TGroup() {
    current = nullptr;
    // Each child leaves the list and loses its owner pointer before its destructor runs, so that
    // destructor finds no link to the group being torn down.
    while (!views_.empty()) {
        std::unique_ptr<TView> p = std::move(views_.back());
        views_.pop_back();
        p->owner = nullptr;
    }
}

void TGroup::insert(TView* p) {
    insertBefore(p, first());
}

void TGroup::insertBefore(TView* p, TView* target) {
    if (p == nullptr || p->owner != nullptr) {
        return;
    }
    if (target != nullptr && target->owner != this) {
        target = nullptr;
    }
    // Centred, but with the top-left corner (title and close icon) kept inside.
    if (p->options & ofCenterX) {
        p->origin.x = std::max(0, (size.x - p->size.x) / 2);
    }
    if (p->options & ofCenterY) {
        p->origin.y = std::max(0, (size.y - p->size.y) / 2);
    }
    // The view joins the list hidden and is shown at the end through setState, so the work tied to
    // becoming visible runs when owner, position and active state are already set.
    bool visible = (p->state & sfVisible) != 0;
    p->state &= static_cast<std::uint16_t>(~sfVisible);
    auto at = target == nullptr ? views_.end() : views_.begin() + indexOf(target);
    views_.insert(at, std::unique_ptr<TView>(p));
    p->owner = this;
    p->rememberBounds();
    // setState hands sfActive only to the children present at the time, so a later arrival catches
    // up here.
    if (state & sfActive) {
        p->setState(sfActive, true);
    }
    if (visible) {
        p->setState(sfVisible, true);
    }
}

std::unique_ptr<TView> TGroup::remove(TView* p) {
    int i = indexOf(p);
    if (i < 0) {
        return nullptr;
    }
    bool visible = (p->state & sfVisible) != 0;
    if (visible) {
        p->hide();
    }
    if (current == p) {
        current = nullptr;
    }
    // Looked up again, since hiding the view runs other code that may have changed the order.
    i = indexOf(p);
    std::unique_ptr<TView> owned = std::move(views_[static_cast<std::size_t>(i)]);
    views_.erase(views_.begin() + i);
    p->owner = nullptr;
    if (visible) {
        p->state |= sfVisible;
    }
    return owned;
}

// shutDown comes first, while the view still has its place in the group. remove returns null for a
// view this group does not hold, which is then deleted directly; otherwise gone destroys it on
// return.
void TGroup::destroy(TView* p) {
    if (p == nullptr) {
        return;
    }
    p->shutDown();
    std::unique_ptr<TView> gone = remove(p);
    if (!gone) {
        delete p;
    }
}

TView* TGroup::first() const {
    return views_.empty() ? nullptr : views_.front().get();
}

TView* TGroup::last() const {
    return views_.empty() ? nullptr : views_.back().get();
}

int TGroup::indexOf(const TView* p) const {
    for (std::size_t i = 0; i < views_.size(); ++i) {
        if (views_[i].get() == p) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TView* TGroup::at(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return views_[static_cast<std::size_t>(index)].get();
}

// Walks a copy of the list, so action may insert, remove or reorder views. One removed on the way
// is skipped by the indexOf test, and one added on the way is not visited.
void TGroup::forEach(const std::function<void(TView*)>& action) {
    std::vector<TView*> snapshot;
    snapshot.reserve(views_.size());
    for (auto& v : views_) {
        snapshot.push_back(v.get());
    }
    for (TView* v : snapshot) {
        if (indexOf(v) >= 0) {
            action(v);
        }
    }
}

TView* TGroup::firstThat(const std::function<bool(TView*)>& test) const {
    for (auto& v : views_) {
        if (test(v.get())) {
            return v.get();
        }
    }
    return nullptr;
}

TView* TGroup::firstMatch(std::uint16_t aState, std::uint16_t aOptions) const {
    return firstThat([&](TView* v) {
        return (v->state & aState) == aState && (v->options & aOptions) == aOptions;
    });
}

void TGroup::draw() {
    lock();
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        TView* v = it->get();
        if (v->state & sfVisible) {
            v->drawView();
        }
    }
    // The children's writes were only noted; unlock composes the whole group once.
    dirty_ = getExtent();
    unlock();
}

void TGroup::redraw() {
    draw();
}

// Only a single view that covers the whole child counts. If two views each cover one half, the
// result is false and errs on the side of drawing.
bool TGroup::hidesChild(const TView& child) const {
    const TRect bounds = child.getBounds();
    // The views in front come first.
    for (const auto& v : views_) {
        if (v.get() == &child) {
            return false;
        }
        if ((v->state & sfVisible) == 0) {
            continue;
        }
        TRect covered = bounds;
        covered.intersect(v->getBounds());
        if (covered == bounds) {
            return true;
        }
    }
    return false;
}

void TGroup::drawShownAgain(const TRect& area) {
    for (auto& v : views_) {
        if (!v->drawPending_ || (v->state & sfVisible) == 0) {
            continue;
        }
        TRect inside = v->getBounds();
        inside.intersect(area);
        if (!inside.isEmpty()) {
            // Still hidden, it only notes that it is pending again.
            v->drawPending_ = false;
            v->drawView();
        }
    }
}

void TGroup::compose(const TRect& area) {
    TRect r = area;
    r.intersect(getExtent());
    if (r.isEmpty()) {
        return;
    }
    // Must come before the copying, as composeChild takes whatever the children's cells hold at
    // that moment.
    drawShownAgain(r);
    for (int y = r.a.y; y < r.b.y; ++y) {
        auto row = cells_.begin() + y * size.x;
        std::fill(row + r.a.x, row + r.b.x, TScreenCell{});
    }
    // Back to front, so a nearer view overwrites those behind it and its shadow falls only on what
    // is already painted.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        if ((*it)->state & sfVisible) {
            composeChild(**it, r);
        }
    }
}

void TGroup::composeChild(const TView& child, const TRect& area) {
    TRect inside = child.getBounds();
    inside.intersect(area);
    for (int y = inside.a.y; y < inside.b.y && inside.a.x < inside.b.x; ++y) {
        // Subtracting the child's origin gives its own coordinates: with origin (5, 2), group cell
        // (7, 3) is child cell (2, 1).
        const TScreenCell* from = child.cellAt(inside.a.x - child.origin.x, y - child.origin.y);
        std::copy(from, from + inside.width(),
                  &cells_[static_cast<std::size_t>(y * size.x + inside.a.x)]);
    }
    if ((child.state & sfShadow) == 0 || !showShadows) {
        return;
    }
    TRect b = child.getBounds();
    // For a child at (2, 1)-(12, 5) and a shadowSize of 2 by 1, right is (12, 2)-(14, 6) and below
    // is (4, 5)-(12, 6), so the strips meet without overlapping.
    TRect right(b.b.x, b.a.y + shadowSize.y, b.b.x + shadowSize.x, b.b.y + shadowSize.y);
    TRect below(b.a.x + shadowSize.x, b.b.y, b.b.x, b.b.y + shadowSize.y);
    for (TRect s : {right, below}) {
        s.intersect(area);
        for (int y = s.a.y; y < s.b.y; ++y) {
            for (int x = s.a.x; x < s.b.x; ++x) {
                cells_[static_cast<std::size_t>(y * size.x + x)].attr = shadowAttr;
            }
        }
    }
}

void TGroup::lock() {
    ++lockFlag;
}

void TGroup::unlock() {
    if (lockFlag == 0) {
        return;
    }
    if (--lockFlag == 0 && !dirty_.isEmpty()) {
        TRect r = dirty_;
        // Cleared before composing, so an area noted during compose is kept for a later unlock and
        // not wiped.
        dirty_ = TRect();
        compose(r);
        propagate(r);
    }
}

void TGroup::recompose(const TRect& area) {
    if (!deferWhileLocked(area)) {
        compose(area);
        propagate(area);
    }
}

bool TGroup::deferWhileLocked(const TRect& area) {
    if (lockFlag == 0) {
        return false;
    }
    if (dirty_.isEmpty()) {
        dirty_ = area;
    } else {
        dirty_.unite(area);
    }
    return true;
}

void TGroup::propagate(const TRect& area) {
    if (!deferWhileLocked(area)) {
        TView::propagate(area);
    }
}

void TGroup::handleThrough(TView* p, TEvent& event) {
    if (p == nullptr || indexOf(p) < 0) {
        return;
    }
    // Being disabled blocks only positional and focused events; the remaining kinds still reach
    // the view.
    if ((p->state & sfDisabled) != 0 && (event.what & (positionalEvents | focusedEvents)) != 0) {
        return;
    }
    // The outer phases are for views that asked for them. In the focused phase neither option
    // matters, so the current view may see the same event in more than one phase.
    if (phase == Phase::preProcess && (p->options & ofPreProcess) == 0) {
        return;
    }
    if (phase == Phase::postProcess && (p->options & ofPostProcess) == 0) {
        return;
    }
    if (event.what & p->eventMask) {
        p->handleEvent(event);
    }
}

void TGroup::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evNothing) {
        return;
    }
    // The phase is kept in a member so that children can read it while they handle the event, as
    // picksHotLetter does. Once a view clears the event, the rest are passed over.
    auto toAll = [&](Phase ph) {
        phase = ph;
        forEach([&](TView* v) {
            if (event.what != evNothing) {
                handleThrough(v, event);
            }
        });
    };
    if (event.what & focusedEvents) {
        toAll(Phase::preProcess);
        phase = Phase::focused;
        if (event.what != evNothing) {
            handleThrough(current, event);
        }
        toAll(Phase::postProcess);
    } else if (event.what & positionalEvents) {
        phase = Phase::focused;
        // Only the front-most view under the mouse gets the event; if it leaves it unhandled, the
        // views behind are not tried.
        handleThrough(firstThat([&](TView* v) { return v->containsMouse(event); }), event);
    } else {
        toAll(Phase::focused);
    }
    phase = Phase::focused;
}

void TGroup::changeBounds(const TRect& bounds) {
    TPoint delta = bounds.size() - size;
    if (delta == TPoint{0, 0}) {
        setBounds(bounds);
        propagate(getExtent());
        return;
    }
    setBounds(bounds);
    lock();
    forEach([](TView* v) { v->followOwner(); });
    dirty_ = getExtent();
    unlock();
}

void TGroup::setState(std::uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfActive | sfDragging)) {
        lock();
        forEach([&](TView* v) { v->setState(aState, enable); });
        unlock();
    }
    // Focus goes down a single path: only the current child gets it, and a child that is a group
    // passes it on to its own current view.
    if ((aState & sfFocused) && current != nullptr) {
        current->setState(sfFocused, enable);
    }
}

bool TGroup::valid(std::uint16_t command) {
    if (command == cmReleasedFocus) {
        return currentReleasesFocus();
    }
    for (auto& v : views_) {
        if (!v->valid(command)) {
            return false;
        }
    }
    return true;
}

bool TGroup::currentReleasesFocus() const {
    if (current == nullptr) {
        return true;
    }
    if (current->options & ofValidate) {
        return current->valid(cmReleasedFocus);
    }
    // A current view without ofValidate is not asked itself. If it is a group, the question moves
    // on to its own current view; a plain view lets the focus go.
    const auto* group = dynamic_cast<const TGroup*>(current);
    return group == nullptr || group->currentReleasesFocus();
}

std::uint16_t TGroup::getHelpCtx() {
    std::uint16_t h = current != nullptr ? current->getHelpCtx() : hcNoContext;
    if (h == hcNoContext) {
        h = TView::getHelpCtx();
    }
    return h;
}

std::size_t TGroup::dataSize() {
    std::size_t total = 0;
    for (auto& v : views_) {
        total += v->dataSize();
    }
    return total;
}

// Data records follow insertion order, which is back to front.
void TGroup::getData(void* record) {
    auto* bytes = static_cast<unsigned char*>(record);
    // With A (4 bytes) inserted before B (2 bytes), A is written at offset 0 and B at 4. setData
    // reads in the same steps, so the two must change together.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        (*it)->getData(bytes);
        bytes += (*it)->dataSize();
    }
}

void TGroup::setData(void* record) {
    auto* bytes = static_cast<unsigned char*>(record);
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        (*it)->setData(bytes);
        bytes += (*it)->dataSize();
    }
}

void TGroup::awaken() {
    forEach([](TView* v) { v->awaken(); });
}

void TGroup::resetCursor() {
    if (current != nullptr) {
        current->resetCursor();
    }
}

void TGroup::shutDown() {
    forEach([](TView* v) { v->shutDown(); });
    current = nullptr;
}

std::uint16_t TGroup::execView(TView* p) {
    if (p == nullptr) {
        return cmCancel;
    }
    // The scope ends after execute has produced its result and before the caller gets it, so the
    // caller finds the earlier state back in place.
    ModalScope scope(*this, *p);
    return p->execute();
}

// The inner loop runs until endState becomes nonzero. valid may then refuse that command, which
// starts over with endState reset. A command of 0 therefore cannot end the loop.
std::uint16_t TGroup::execute() {
    do {
        endState = 0;
        do {
            TEvent event;
            getEvent(event);
            handleEvent(event);
            if (event.what != evNothing) {
                eventError(event);
            }
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

void TGroup::endModal(std::uint16_t command) {
    if (state & sfModal) {
        endState = command;
    } else {
        TView::endModal(command);
    }
}

void TGroup::eventError(TEvent& event) {
    if (owner != nullptr) {
        owner->eventError(event);
    }
}

TView* TGroup::findNext(bool forwards) const {
    if (current == nullptr || views_.empty()) {
        return nullptr;
    }
    int n = count();
    int i = indexOf(current);
    // Views inserted later lie nearer the front, at smaller indexes.
    int step = forwards ? 1 : -1;
    for (int k = 1; k < n; ++k) {
        // Adding n keeps the index from going negative: with n = 4, i = 0 and step = -1, the first
        // try is (-1 + 4) % 4 = 3, the rearmost view.
        TView* p = at(((i + step * k) % n + n) % n);
        if (p->canSelect()) {
            return p;
        }
    }
    return nullptr;
}

void TGroup::selectNext(bool forwards) {
    TView* p = findNext(forwards);
    if (p != nullptr) {
        p->select();
    }
}

bool TGroup::focusNext(bool forwards) {
    TView* p = findNext(forwards);
    return p == nullptr || p->focus();
}

// In a group without the focus the current view is merely selected; setState passes sfFocused on
// to it when the group gets the focus.
void TGroup::focusView(TView* p, bool enable) {
    if ((state & sfFocused) != 0 && p != nullptr) {
        p->setState(sfFocused, enable);
    }
}

// Does not ask the old view whether it releases the focus; a caller that needs its consent must
// check first. The old view loses the focus before the new one gets it, and the lock merges their
// redraws.
void TGroup::setCurrent(TView* p, SelectMode mode) {
    if (current == p) {
        return;
    }
    lock();
    focusView(current, false);
    if (mode != SelectMode::enterSelect && current != nullptr) {
        current->setState(sfSelected, false);
    }
    if (mode != SelectMode::leaveSelect && p != nullptr) {
        p->setState(sfSelected, true);
    }
    focusView(p, true);
    current = p;
    unlock();
}

void TGroup::resetCurrent() {
    setCurrent(firstMatch(sfVisible, ofSelectable), SelectMode::normalSelect);
}

void TGroup::moveView(TView* p, TView* target) {
    int from = indexOf(p);
    if (from < 0) {
        return;
    }
    std::unique_ptr<TView> owned = std::move(views_[static_cast<std::size_t>(from)]);
    views_.erase(views_.begin() + from);
    // The target is looked up after the erase, because positions have shifted. Moving A before D
    // in A B C D finds D at 2 and gives B C A D. The target must be null or another view of this
    // group.
    auto at = target == nullptr ? views_.end() : views_.begin() + indexOf(target);
    views_.insert(at, std::move(owned));
}
