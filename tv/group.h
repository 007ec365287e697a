#pragma once

#include "tv/view.h"

#include <functional>
#include <memory>
#include <vector>

// How setCurrent changes the selection.
enum class SelectMode { normalSelect, enterSelect, leaveSelect };

// The phase in which a group's subviews see a focused event.
enum class Phase { focused, preProcess, postProcess };

// A view made of subviews. It owns them; they are kept front to back, and the one inserted
// last is in front. Its cells are its subviews' cells put together, back to front, with
// their shadows.
class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    // Takes ownership of p and puts it in front of all others (null is ignored).
    void insert(TView* p);
    template <typename T>
    T* insert(std::unique_ptr<T> p) {
        T* raw = p.release();
        insert(raw);
        return raw;
    }
    // Takes ownership of p and puts it just in front of target (null target: at the back).
    void insertBefore(TView* p, TView* target);
    // Gives p back to the caller without destroying it.
    std::unique_ptr<TView> remove(TView* p);
    // Removes p and destroys it.
    void destroy(TView* p);

    TView* first() const;
    TView* last() const;
    int count() const { return static_cast<int>(views_.size()); }
    // Index from the front (0), or -1.
    int indexOf(const TView* p) const;
    TView* at(int index) const;
    // Front to back.
    void forEach(const std::function<void(TView*)>& action);
    TView* firstThat(const std::function<bool(TView*)>& test) const;
    // The front-most view with all of the given state flags and options.
    TView* firstMatch(std::uint16_t aState, std::uint16_t aOptions) const;

    void draw() override;
    void redraw();
    // Rebuilds the given part of the group's cells (group coordinates) from the subviews.
    void compose(const TRect& area);
    void lock();
    void unlock();
    bool isLocked() const { return lockFlag > 0; }

    void handleEvent(TEvent& event) override;
    void changeBounds(const TRect& bounds) override;
    void setState(std::uint16_t aState, bool enable) override;
    bool valid(std::uint16_t command) override;
    // Whether the focus may leave the current view: the first view on the focused chain below
    // this group that asks for validation (ofValidate) decides, however deep it lies, so that
    // a window whose focused control refuses keeps the focus.
    bool currentReleasesFocus() const;
    std::uint16_t getHelpCtx() override;
    std::size_t dataSize() override;
    void getData(void* record) override;
    void setData(void* record) override;
    void awaken() override;
    void resetCursor() override;
    void shutDown() override;

    std::uint16_t execView(TView* p);
    std::uint16_t execute() override;
    void endModal(std::uint16_t command) override;
    virtual void eventError(TEvent& event);

    // Tab order follows insertion order: forwards == false moves to the view inserted after
    // the current one (wrapping round), forwards == true to the one inserted before it.
    void selectNext(bool forwards);
    bool focusNext(bool forwards);
    TView* findNext(bool forwards) const;
    void setCurrent(TView* p, SelectMode mode);
    void resetCurrent();

    TView* current = nullptr;
    Phase phase = Phase::focused;
    std::uint16_t endState = 0;

protected:
    friend class TView;

    void propagate(const TRect& area) override;
    // Rebuilds area from the subviews and passes it up; while locked, the last unlock does it,
    // so that a group drawing all its children composes each cell once.
    void recompose(const TRect& area);
    // While locked, keeps area for the last unlock and returns true.
    bool deferWhileLocked(const TRect& area);
    void focusView(TView* p, bool enable);
    void handleThrough(TView* p, TEvent& event);
    void moveView(TView* p, TView* target);
    void composeChild(const TView& child, const TRect& area);
    // A shown view in front of the child holds all of the child's bounds.
    bool hidesChild(const TView& child) const;
    // Draws the children in area whose drawing was left out while they were hidden, before
    // their cells are composed.
    void drawShownAgain(const TRect& area);

    int lockFlag = 0;
    TRect dirty_;

private:
    std::vector<std::unique_ptr<TView>> views_;
};
