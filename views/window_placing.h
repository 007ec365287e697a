#pragma once

#include "views/window_query.h"

#include <cstdint>
#include <memory>

class TMessagesCollection;
class TView;
class TRect;

// Where the windows of a mailbox go on a desktop of the given extent: the overview and header
// windows on its top seven rows, the message window on the rest.
TRect topBand(const TRect& desktop);
TRect lowerPart(const TRect& desktop);

// Brings up the window of kind `wanted` for mailbox: an existing one comes to the front as it
// is; otherwise a new one showing message `index` is placed on its band and, unless the
// overview asked for a header window, the window of `issuingView` (a window of kind
// `issuedIn`) moves to the other band. A new window refused by the valid-view check changes
// nothing.
void bringUpWindow(TView& issuingView, WindowKind issuedIn, WindowKind wanted,
                   const std::shared_ptr<TMessagesCollection>& mailbox, std::int32_t index);
