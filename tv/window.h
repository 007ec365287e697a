#pragma once

#include "tv/group.h"

#include <string>

class TFrame;

// Window flags (TWindow::flags); wfMove and wfGrow double as drag modes.
constexpr std::uint8_t wfMove = 0x01;
constexpr std::uint8_t wfGrow = 0x02;
constexpr std::uint8_t wfClose = 0x04;
constexpr std::uint8_t wfZoom = 0x08;

// Window palettes (TWindow::palette)
constexpr int wpBlueWindow = 0;
constexpr int wpCyanWindow = 1;
constexpr int wpGrayWindow = 2;

constexpr short wnNoNumber = 0;

// A group framed by a TFrame at its back, with a title and an optional number 1-9. It moves,
// grows, closes and zooms (by mouse, by the window commands and by Ctrl-F5 drag mode), casts
// a shadow and comes to the front when selected.
class TWindow : public TGroup {
public:
    static constexpr TPoint minWinSize{16, 6};

    TWindow(const TRect& bounds, std::string aTitle, short aNumber);
    ~TWindow() override;

    virtual void close();
    const TPalette& getPalette() const override;
    virtual const std::string& getTitle(int maxSize);
    void handleEvent(TEvent& event) override;
    void setState(std::uint16_t aState, bool enable) override;
    void sizeLimits(TPoint& min, TPoint& max) override;
    virtual void zoom();
    void shutDown() override;

    // Moves (dmDragMove) or resizes (dmDragGrow) the window within its owner.
    void dragWindow(TEvent& event, std::uint8_t mode);
    // Where a standard scroll bar lies on the frame: the right column (rows 1 to height-2)
    // or the bottom row (columns 2 to width-3).
    TRect standardScrollBarBounds(bool vertical) const;
    bool isZoomed();

    static TFrame* initFrame(TRect bounds);

    std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    // The bounds before zooming, and the owner's size then.
    TRect zoomRect;
    TPoint zoomOwnerSize;
    short number;
    int palette = wpBlueWindow;
    TFrame* frame = nullptr;
    std::string title;

private:
    void enableWindowCommands(bool enable);
};
