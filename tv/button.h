#pragma once

#include "tv/view.h"

#include <string>
#include <string_view>

// Button flags (TButton::flags)
constexpr std::uint8_t bfNormal = 0x00;
constexpr std::uint8_t bfDefault = 0x01;
constexpr std::uint8_t bfLeftJust = 0x02;
constexpr std::uint8_t bfBroadcast = 0x04;
constexpr std::uint8_t bfGrabFocus = 0x08;

// Broadcasts by which the focused button takes the default role and gives it back.
constexpr std::uint16_t cmGrabDefault = 61;
constexpr std::uint16_t cmReleaseDefault = 62;

// A push button with a shadow. It fires on a mouse release over it, on Alt + its hot letter,
// on the plain letter when the focused control did not take it, on Space while focused and,
// when it is the default, on Enter (the dialog's cmDefault broadcast). Firing broadcasts
// cmRecordHistory, then posts (or with bfBroadcast, broadcasts) its command. The focused
// button is the default while it has the focus; a disabled command disables the button.
class TButton : public TView {
public:
    TButton(const TRect& bounds, std::string_view aTitle, std::uint16_t aCommand,
            std::uint8_t aFlags);

    void draw() override;
    void drawState(bool down);
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void makeDefault(bool enable);
    virtual void press();
    void setState(std::uint16_t aState, bool enable) override;

    std::string title;
    std::uint16_t command;
    std::uint8_t flags;
    bool amDefault;

private:
    void trackMouse(TEvent& event);
    bool takesKey(const TEvent& event) const;
    void drawTitle(TDrawBuffer& b, int left, int width, TAttrPair colors);
};
