#pragma once

#include "tv/point.h"

#include <cstdint>

// Event kinds (TEvent::what)
constexpr std::uint16_t evNothing = 0x0000;
constexpr std::uint16_t evMouseDown = 0x0001;
constexpr std::uint16_t evMouseUp = 0x0002;
constexpr std::uint16_t evMouseMove = 0x0004;
constexpr std::uint16_t evMouseAuto = 0x0008;
constexpr std::uint16_t evKeyDown = 0x0010;
constexpr std::uint16_t evMouseWheel = 0x0020;
constexpr std::uint16_t evCommand = 0x0100;
constexpr std::uint16_t evBroadcast = 0x0200;

constexpr std::uint16_t evMouse =
    evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel;
constexpr std::uint16_t evKeyboard = evKeyDown;
constexpr std::uint16_t evMessage = 0xFF00;

// Mouse buttons (MouseEventType::buttons)
constexpr std::uint8_t mbLeftButton = 0x01;
constexpr std::uint8_t mbRightButton = 0x02;
constexpr std::uint8_t mbMiddleButton = 0x04;

// Mouse event flags (MouseEventType::eventFlags)
constexpr std::uint16_t meMouseMoved = 0x0001;
constexpr std::uint16_t meDoubleClick = 0x0002;
constexpr std::uint16_t meTripleClick = 0x0004;

// Wheel directions (MouseEventType::wheel)
constexpr std::uint8_t mwUp = 0x01;
constexpr std::uint8_t mwDown = 0x02;
constexpr std::uint8_t mwLeft = 0x04;
constexpr std::uint8_t mwRight = 0x08;

struct MouseEventType {
    TPoint where;                      // screen coordinates
    std::uint16_t eventFlags = 0;      // me* flags
    std::uint16_t controlKeyState = 0; // kbShift, kbCtrlShift, kbAltShift
    std::uint8_t buttons = 0;          // mb* buttons held (for a release: the button released)
    std::uint8_t wheel = 0;            // mw* direction of a wheel event
};

struct KeyDownEvent {
    std::uint16_t keyCode = 0;         // kb* code (tv/keys.h); kbNoKey for a character past ASCII
    std::uint8_t charCode = 0;         // ASCII character (or control byte), 0 for keys without one
    std::uint16_t controlKeyState = 0; // kbShift, kbCtrlShift, kbAltShift
    char32_t character = 0;            // a printable character typed (ASCII too), else 0
};

struct MessageEvent {
    std::uint16_t command = 0;
    void* infoPtr = nullptr;
};

// One event. Only the member that belongs to `what` is meaningful.
struct TEvent {
    std::uint16_t what = evNothing;
    MouseEventType mouse;
    KeyDownEvent keyDown;
    MessageEvent message;
};
