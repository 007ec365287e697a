/*
 * Raises or opens a mailbox window while sharing the desktop between two bands. bringUpWindow
 * first broadcasts a query; if no view answers, it builds a window, has it validated, moves the
 * issuing window where needed and inserts the new one.
 */
#include "views/window_placing.h"

#include "tv/desktop.h"
#include "tv/program.h"
#include "views/head_window.h"
#include "views/mail_commands.h"
#include "views/msg_selector_window.h"
#include "views/msg_window.h"

namespace {

constexpr int topBandRows = 7;

TView* makeWindow(WindowKind kind, const TRect& bounds,
                  const std::shared_ptr<TMessagesCollection>& mailbox, std::int32_t index) {
    switch (kind) {
    case wkMessage:
        // release hands the caller a raw owning pointer, which passes through validView to the
        // desktop.
        return std::make_unique<TMsgWindow>(bounds, wnNoNumber, mailbox, index).release();
    case wkOverview:
        return std::make_unique<TMsgSelectorWindow>(bounds, wnNoNumber, mailbox, index).release();
    case wkHeader:
        return std::make_unique<THeadWindow>(bounds, wnNoNumber, mailbox, index).release();
    }
    return nullptr;
}

} // namespace

// On an 80 by 23 desktop this covers rows 0 to 6, and lowerPart covers rows 7 to 22.
TRect topBand(const TRect& desktop) {
    return TRect(0, 0, desktop.b.x, topBandRows);
}

TRect lowerPart(const TRect& desktop) {
    return TRect(0, topBandRows, desktop.b.x, desktop.b.y);
}

void bringUpWindow(TView& issuingView, WindowKind issuedIn, WindowKind wanted,
                   const std::shared_ptr<TMessagesCollection>& mailbox, std::int32_t index) {
    TDesktop* desktop = TProgram::deskTop;
    TProgram* application = TProgram::application;
    if (desktop == nullptr || application == nullptr) {
        return;
    }
    WindowQuery query{mailbox.get(), wanted};
    // message returns non-null once a view has cleared the event, meaning the window exists.
    if (message(desktop, evBroadcast, cmFindMailboxWindow, &query) != nullptr) {
        return;
    }
    const TRect extent = desktop->getExtent();
    // validView destroys a window it rejects and returns null, so nothing has been moved yet at
    // that point.
    TView* window = application->validView(makeWindow(
        wanted, wanted == wkMessage ? lowerPart(extent) : topBand(extent), mailbox, index));
    if (window == nullptr) {
        return;
    }
    TGroup* issuingWindow = issuingView.owner;
    // Both kinds use the top band, so the new header window is laid over the overview.
    const bool issuerStays = issuedIn == wkOverview && wanted == wkHeader;
    if (issuingWindow != nullptr && !issuerStays) {
        TRect place = wanted == wkMessage ? topBand(extent) : lowerPart(extent);
        issuingWindow->locate(place);
    }
    desktop->insert(window);
}
