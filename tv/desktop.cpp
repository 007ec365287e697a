#include "tv/desktop.h"

#include "tv/background.h"

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    background = initBackground(getExtent());
    if (background != nullptr) {
        insert(background);
    }
}

TBackground* TDesktop::initBackground(TRect bounds) {
    return new TBackground(bounds, defaultBkgrnd);
}

void TDesktop::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what != evCommand) {
        return;
    }
    switch (event.message.command) {
    case cmNext: {
        TView* rearmost = nullptr;
        for (int i = count() - 1; i >= 0 && rearmost == nullptr; --i) {
            TView* v = at(i);
            if ((v->state & (sfVisible | sfDisabled)) == sfVisible && (v->options & ofSelectable)) {
                rearmost = v;
            }
        }
        if (rearmost != nullptr && rearmost != current) {
            rearmost->focus();
        }
        clearEvent(event);
        break;
    }
    case cmPrev:
        if (current != nullptr && valid(cmReleasedFocus)) {
            current->putInFrontOf(background);
        }
        clearEvent(event);
        break;
    default:
        break;
    }
}

void TDesktop::shutDown() {
    background = nullptr;
    TGroup::shutDown();
}
