#pragma once

#include "tv/window.h"

#include <optional>
#include <string>
#include <vector>

class TLineScroller;

// One outgoing file shown read-only: a window titled with its name that scrolls through its
// lines (line ends CR LF or LF, tabs at every eighth column). Esc closes it, as its close icon
// does.
class TOutgoingFileWindow : public TWindow {
public:
    // At most this much of a file is shown; a note line ends the text of a larger one.
    static constexpr std::size_t shownLimit = 16u << 20;

    TOutgoingFileWindow(const TRect& bounds, const std::string& fileName,
                        std::vector<std::string> lines);

    void handleEvent(TEvent& event) override;
    void shutDown() override;

    // The lines of the file open at fd, from its start; nothing when it cannot be read.
    static std::optional<std::vector<std::string>> readLines(int fd);

    // Owned by the window as a subview.
    TLineScroller* text = nullptr;
};
