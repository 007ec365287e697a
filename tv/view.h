#pragma once

#include "tv/command_set.h"
#include "tv/commands.h"
#include "tv/draw_buffer.h"
#include "tv/event.h"
#include "tv/palette.h"
#include "tv/rect.h"

#include <cstdint>
#include <string_view>
#include <vector>

class TGroup;

// State flags (TView::state)
constexpr std::uint16_t sfVisible = 0x0001;
constexpr std::uint16_t sfCursorVis = 0x0002;
constexpr std::uint16_t sfCursorIns = 0x0004;
constexpr std::uint16_t sfShadow = 0x0008;
constexpr std::uint16_t sfActive = 0x0010;
constexpr std::uint16_t sfSelected = 0x0020;
constexpr std::uint16_t sfFocused = 0x0040;
constexpr std::uint16_t sfDragging = 0x0080;
constexpr std::uint16_t sfDisabled = 0x0100;
constexpr std::uint16_t sfModal = 0x0200;
constexpr std::uint16_t sfDefault = 0x0400;
constexpr std::uint16_t sfExposed = 0x0800;

// Options (TView::options)
constexpr std::uint16_t ofSelectable = 0x0001;
constexpr std::uint16_t ofTopSelect = 0x0002;
constexpr std::uint16_t ofFirstClick = 0x0004;
constexpr std::uint16_t ofFramed = 0x0008;
constexpr std::uint16_t ofPreProcess = 0x0010;
constexpr std::uint16_t ofPostProcess = 0x0020;
constexpr std::uint16_t ofBuffered = 0x0040;
constexpr std::uint16_t ofTileable = 0x0080;
constexpr std::uint16_t ofCenterX = 0x0100;
constexpr std::uint16_t ofCenterY = 0x0200;
constexpr std::uint16_t ofCentered = 0x0300;
constexpr std::uint16_t ofValidate = 0x0400;

// Grow modes (TView::growMode): which edges follow the owner's bottom-right corner.
constexpr std::uint8_t gfGrowLoX = 0x01;
constexpr std::uint8_t gfGrowLoY = 0x02;
constexpr std::uint8_t gfGrowHiX = 0x04;
constexpr std::uint8_t gfGrowHiY = 0x08;
constexpr std::uint8_t gfGrowAll = 0x0F;
constexpr std::uint8_t gfGrowRel = 0x10;
constexpr std::uint8_t gfFixed = 0x20;

// Drag modes (TView::dragMode)
constexpr std::uint8_t dmDragMove = 0x01;
constexpr std::uint8_t dmDragGrow = 0x02;
constexpr std::uint8_t dmLimitLoX = 0x10;
constexpr std::uint8_t dmLimitLoY = 0x20;
constexpr std::uint8_t dmLimitHiX = 0x40;
constexpr std::uint8_t dmLimitHiY = 0x80;
constexpr std::uint8_t dmLimitAll = 0xF0;

// Help contexts of the framework
constexpr std::uint16_t hcNoContext = 0;
constexpr std::uint16_t hcDragging = 1;

// Event groups routed by position or by focus
constexpr std::uint16_t positionalEvents = evMouse;
constexpr std::uint16_t focusedEvents = evKeyboard | evCommand;

// The attribute shown for a colour index that no palette can map.
constexpr std::uint8_t errorAttr = 0xCF;

// The base of everything on screen: a rectangle relative to its owner that draws itself and
// handles events. Every view keeps the cells it last drew, so that its owner can repaint any
// part of the screen without asking the views again.
class TView {
public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // Geometry
    virtual void sizeLimits(TPoint& min, TPoint& max);
    TRect getBounds() const;
    TRect getExtent() const;
    // The part of the view that its owners do not cut off, in the view's coordinates.
    TRect getClipRect() const;
    bool mouseInView(TPoint mouse) const;
    bool containsMouse(const TEvent& event) const;
    // Sets the bounds within the size limits and repaints what changed.
    void locate(TRect& bounds);
    // Follows the mouse (or, for a key event, the arrow keys) to move or resize the view.
    virtual void dragView(TEvent& event, std::uint8_t mode, TRect& limits, TPoint minSize,
                          TPoint maxSize);
    // The bounds for the owner's present size: the reference bounds followed by the edges
    // that growMode names, then brought within the size limits.
    virtual void calcBounds(TRect& bounds);
    virtual void changeBounds(const TRect& bounds);
    void growTo(int x, int y);
    void moveTo(int x, int y);
    // Sets the bounds; they become the reference for the owner's later resizes.
    void setBounds(const TRect& bounds);
    // What the bounds were last set to other than by following the owner.
    const TRect& referenceBounds() const { return refBounds_; }

    virtual std::uint16_t getHelpCtx();
    virtual bool valid(std::uint16_t command);

    // Showing and drawing
    void hide();
    void show();
    virtual void draw();
    void drawView();
    // Visible on screen: shown, and every owner shown up to the application.
    bool exposed() const;
    // True for the view whose cells are the screen (the application).
    virtual bool isScreenRoot() const;
    bool focus();
    void hideCursor();
    void showCursor();
    void blockCursor();
    void normalCursor();
    void setCursor(int x, int y);
    virtual void resetCursor();

    // Data of dialog controls
    virtual std::size_t dataSize();
    virtual void getData(void* record);
    virtual void setData(void* record);
    virtual void awaken();

    // Events
    void clearEvent(TEvent& event);
    virtual bool eventAvail();
    virtual void getEvent(TEvent& event);
    virtual void handleEvent(TEvent& event);
    virtual void putEvent(TEvent& event);
    // Puts a command event (with infoPtr, usually the view meant) in the pending slot.
    void putCommand(std::uint16_t command, void* infoPtr = nullptr);
    // Waits for the next mouse event of the kinds in mask; false when it is a release.
    bool mouseEvent(TEvent& event, std::uint16_t mask);
    void keyEvent(TEvent& event);
    virtual void endModal(std::uint16_t command);
    virtual std::uint16_t execute();

    // The enabled commands, shared by all views.
    static bool commandEnabled(std::uint16_t command);
    static void disableCommands(const TCommandSet& commands);
    static void enableCommands(const TCommandSet& commands);
    static void disableCommand(std::uint16_t command);
    static void enableCommand(std::uint16_t command);
    static void getCommands(TCommandSet& commands);
    static void setCommands(const TCommandSet& commands);
    static void setCmdState(const TCommandSet& commands, bool enable);
    // The set a program starts with: every command but the window commands.
    static TCommandSet initialCommands();

    // Colours
    TAttrPair getColor(std::uint16_t color);
    virtual const TPalette& getPalette() const;
    std::uint8_t mapColor(std::uint8_t index);

    bool getState(std::uint16_t aState) const { return (state & aState) == aState; }
    // Shown, enabled and selectable: the view can take the selection.
    bool canSelect() const;
    void select();
    virtual void setState(std::uint16_t aState, bool enable);

    // Coordinates
    TPoint makeGlobal(TPoint source) const;
    TPoint makeLocal(TPoint source) const;

    // Z-order among the owner's views
    TView* nextView() const; // the next one towards the back, null at the back
    TView* prevView() const; // the next one towards the front, null at the front
    // The next view towards the back, wrapping round to the front one.
    TView* next() const;
    // The next view towards the front, wrapping round to the back one.
    TView* prev() const;
    void makeFirst();
    // Moves this view just in front of target (null: to the back).
    void putInFrontOf(TView* target);
    TView* topView();

    // Writing cells (view coordinates, clipped to the view)
    void writeBuf(int x, int y, int w, int h, const TDrawBuffer& buf);
    void writeBuf(int x, int y, int w, int h, const TScreenCell* cells);
    void writeChar(int x, int y, char c, std::uint8_t color, int count);
    void writeLine(int x, int y, int w, int h, const TDrawBuffer& buf);
    void writeStr(int x, int y, std::string_view text, std::uint8_t color);

    // Called before the owner destroys the view.
    virtual void shutDown();

    // The cells the view drew last, row by row.
    const TScreenCell* cellAt(int x, int y) const;

    TGroup* owner = nullptr;
    TPoint origin;
    TPoint size;
    TPoint cursor;
    std::uint8_t growMode = 0;
    std::uint8_t dragMode = dmLimitLoY;
    std::uint16_t helpCtx = hcNoContext;
    std::uint16_t state = sfVisible;
    std::uint16_t options = 0;
    std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

    static bool commandSetChanged;
    // The modal view that has the events, null before the application runs.
    static TView* theTopView;
    // Whether windows cast shadows (off on monochrome screens) and how wide they are.
    static bool showShadows;
    static TPoint shadowSize;
    static std::uint8_t shadowAttr;

protected:
    friend class TGroup;

    // Repaints the given part of this view (view coordinates) in the owners up to the screen.
    virtual void propagate(const TRect& area);
    // Repaints the part of the owner that this view covers with its shadow (owner coordinates),
    // e.g. after it moved or was hidden.
    void drawUnderRect(const TRect& area);
    void resizeCells();
    // Takes the bounds that calcBounds gives after the owner's resize; the reference stays.
    void followOwner();
    // The present bounds and the owner's size become the reference (on insertion).
    void rememberBounds();
    // Where bounds set on an owner of size refOwnerSize lie on the owner's present size.
    TRect followedBounds(const TRect& ref, TPoint refOwnerSize) const;
    // Keeps the top-left corner and brings the size within sizeLimits.
    void fitSizeLimits(TRect& bounds);
    TRect shadowedBounds() const;
    void dragByKeys(TEvent& event, std::uint8_t mode, TRect& limits, TPoint minSize,
                    TPoint maxSize);
    void dragByMouse(TEvent& event, std::uint8_t mode, TRect& limits, TPoint minSize,
                     TPoint maxSize);
    void moveGrow(TPoint p, TPoint s, TRect& limits, TPoint minSize, TPoint maxSize,
                  std::uint8_t mode);

    std::vector<TScreenCell> cells_;

private:
    // The view itself or the owner of it that views in front of it hide wholly, or null.
    TView* hiddenBehindOthers();

    // Its drawing was left out while others hid it: it draws when its owner composes it again.
    bool drawPending_ = false;
    // Puts a cell into the view's own; false when it held that cell already.
    bool store(int index, const TScreenCell& cell);

    // Computing every resize from these, not from the bounds before it, brings a view back
    // to its first bounds when the owner comes back to its first size, whatever limits cut
    // it on the way.
    TRect refBounds_;
    TPoint refOwnerSize_;

    static TCommandSet curCommandSet;
};

// Sends an event straight to receiver's handler; returns the view that cleared it, or null.
TView* message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr);
