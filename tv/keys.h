#pragma once

#include <cstdint>

struct TEvent;

// Key codes in the PC keyboard's layout: the high byte is the scan code, the low byte the
// character (0 for keys without one). A printable ASCII key arrives as its character alone
// (keyCode == charCode == character); a printable character past ASCII arrives with keyCode
// kbNoKey, charCode 0 and its Unicode code point in KeyDownEvent::character. Modifier state
// is in controlKeyState.

// controlKeyState bits
constexpr std::uint16_t kbRightShift = 0x0001;
constexpr std::uint16_t kbLeftShift = 0x0002;
constexpr std::uint16_t kbShift = kbLeftShift | kbRightShift;
constexpr std::uint16_t kbCtrlShift = 0x0004;
constexpr std::uint16_t kbAltShift = 0x0008;

constexpr std::uint16_t kbNoKey = 0x0000;

constexpr std::uint16_t kbEsc = 0x011B;
constexpr std::uint16_t kbBack = 0x0E08;
constexpr std::uint16_t kbCtrlBack = 0x0E7F;
constexpr std::uint16_t kbTab = 0x0F09;
constexpr std::uint16_t kbShiftTab = 0x0F00;
constexpr std::uint16_t kbEnter = 0x1C0D;
constexpr std::uint16_t kbCtrlEnter = 0x1C0A;

constexpr std::uint16_t kbHome = 0x4700;
constexpr std::uint16_t kbUp = 0x4800;
constexpr std::uint16_t kbPgUp = 0x4900;
constexpr std::uint16_t kbLeft = 0x4B00;
constexpr std::uint16_t kbRight = 0x4D00;
constexpr std::uint16_t kbEnd = 0x4F00;
constexpr std::uint16_t kbDown = 0x5000;
constexpr std::uint16_t kbPgDn = 0x5100;
constexpr std::uint16_t kbIns = 0x5200;
constexpr std::uint16_t kbDel = 0x5300;
constexpr std::uint16_t kbShiftIns = 0x0500;
constexpr std::uint16_t kbShiftDel = 0x0700;
constexpr std::uint16_t kbCtrlIns = 0x9200;
constexpr std::uint16_t kbCtrlDel = 0x9300;

constexpr std::uint16_t kbCtrlLeft = 0x7300;
constexpr std::uint16_t kbCtrlRight = 0x7400;
constexpr std::uint16_t kbCtrlEnd = 0x7500;
constexpr std::uint16_t kbCtrlPgDn = 0x7600;
constexpr std::uint16_t kbCtrlHome = 0x7700;
constexpr std::uint16_t kbCtrlPgUp = 0x8400;
constexpr std::uint16_t kbCtrlUp = 0x8D00;
constexpr std::uint16_t kbCtrlDown = 0x9100;

// Shift with an arrow, Home, End, PgUp or PgDn keeps the plain key code and sets kbShift
// in controlKeyState, as the PC keyboard did.

constexpr std::uint16_t kbF1 = 0x3B00;
constexpr std::uint16_t kbF2 = 0x3C00;
constexpr std::uint16_t kbF3 = 0x3D00;
constexpr std::uint16_t kbF4 = 0x3E00;
constexpr std::uint16_t kbF5 = 0x3F00;
constexpr std::uint16_t kbF6 = 0x4000;
constexpr std::uint16_t kbF7 = 0x4100;
constexpr std::uint16_t kbF8 = 0x4200;
constexpr std::uint16_t kbF9 = 0x4300;
constexpr std::uint16_t kbF10 = 0x4400;
constexpr std::uint16_t kbF11 = 0x8500;
constexpr std::uint16_t kbF12 = 0x8600;

constexpr std::uint16_t kbShiftF1 = 0x5400;
constexpr std::uint16_t kbShiftF2 = 0x5500;
constexpr std::uint16_t kbShiftF3 = 0x5600;
constexpr std::uint16_t kbShiftF4 = 0x5700;
constexpr std::uint16_t kbShiftF5 = 0x5800;
constexpr std::uint16_t kbShiftF6 = 0x5900;
constexpr std::uint16_t kbShiftF7 = 0x5A00;
constexpr std::uint16_t kbShiftF8 = 0x5B00;
constexpr std::uint16_t kbShiftF9 = 0x5C00;
constexpr std::uint16_t kbShiftF10 = 0x5D00;
constexpr std::uint16_t kbShiftF11 = 0x8700;
constexpr std::uint16_t kbShiftF12 = 0x8800;

constexpr std::uint16_t kbCtrlF1 = 0x5E00;
constexpr std::uint16_t kbCtrlF2 = 0x5F00;
constexpr std::uint16_t kbCtrlF3 = 0x6000;
constexpr std::uint16_t kbCtrlF4 = 0x6100;
constexpr std::uint16_t kbCtrlF5 = 0x6200;
constexpr std::uint16_t kbCtrlF6 = 0x6300;
constexpr std::uint16_t kbCtrlF7 = 0x6400;
constexpr std::uint16_t kbCtrlF8 = 0x6500;
constexpr std::uint16_t kbCtrlF9 = 0x6600;
constexpr std::uint16_t kbCtrlF10 = 0x6700;
constexpr std::uint16_t kbCtrlF11 = 0x8900;
constexpr std::uint16_t kbCtrlF12 = 0x8A00;

constexpr std::uint16_t kbAltF1 = 0x6800;
constexpr std::uint16_t kbAltF2 = 0x6900;
constexpr std::uint16_t kbAltF3 = 0x6A00;
constexpr std::uint16_t kbAltF4 = 0x6B00;
constexpr std::uint16_t kbAltF5 = 0x6C00;
constexpr std::uint16_t kbAltF6 = 0x6D00;
constexpr std::uint16_t kbAltF7 = 0x6E00;
constexpr std::uint16_t kbAltF8 = 0x6F00;
constexpr std::uint16_t kbAltF9 = 0x7000;
constexpr std::uint16_t kbAltF10 = 0x7100;
constexpr std::uint16_t kbAltF11 = 0x8B00;
constexpr std::uint16_t kbAltF12 = 0x8C00;

constexpr std::uint16_t kbAltQ = 0x1000;
constexpr std::uint16_t kbAltW = 0x1100;
constexpr std::uint16_t kbAltE = 0x1200;
constexpr std::uint16_t kbAltR = 0x1300;
constexpr std::uint16_t kbAltT = 0x1400;
constexpr std::uint16_t kbAltY = 0x1500;
constexpr std::uint16_t kbAltU = 0x1600;
constexpr std::uint16_t kbAltI = 0x1700;
constexpr std::uint16_t kbAltO = 0x1800;
constexpr std::uint16_t kbAltP = 0x1900;
constexpr std::uint16_t kbAltA = 0x1E00;
constexpr std::uint16_t kbAltS = 0x1F00;
constexpr std::uint16_t kbAltD = 0x2000;
constexpr std::uint16_t kbAltF = 0x2100;
constexpr std::uint16_t kbAltG = 0x2200;
constexpr std::uint16_t kbAltH = 0x2300;
constexpr std::uint16_t kbAltJ = 0x2400;
constexpr std::uint16_t kbAltK = 0x2500;
constexpr std::uint16_t kbAltL = 0x2600;
constexpr std::uint16_t kbAltZ = 0x2C00;
constexpr std::uint16_t kbAltX = 0x2D00;
constexpr std::uint16_t kbAltC = 0x2E00;
constexpr std::uint16_t kbAltV = 0x2F00;
constexpr std::uint16_t kbAltB = 0x3000;
constexpr std::uint16_t kbAltN = 0x3100;
constexpr std::uint16_t kbAltM = 0x3200;

constexpr std::uint16_t kbAlt1 = 0x7800;
constexpr std::uint16_t kbAlt2 = 0x7900;
constexpr std::uint16_t kbAlt3 = 0x7A00;
constexpr std::uint16_t kbAlt4 = 0x7B00;
constexpr std::uint16_t kbAlt5 = 0x7C00;
constexpr std::uint16_t kbAlt6 = 0x7D00;
constexpr std::uint16_t kbAlt7 = 0x7E00;
constexpr std::uint16_t kbAlt8 = 0x7F00;
constexpr std::uint16_t kbAlt9 = 0x8000;
constexpr std::uint16_t kbAlt0 = 0x8100;
constexpr std::uint16_t kbAltMinus = 0x8200;
constexpr std::uint16_t kbAltEqual = 0x8300;
constexpr std::uint16_t kbAltSpace = 0x0200;

// Ctrl-letter: the control character, with the letter's scan code. kbCtrlA == 0x1E01.
constexpr std::uint16_t kbCtrlA = 0x1E01;
constexpr std::uint16_t kbCtrlB = 0x3002;
constexpr std::uint16_t kbCtrlC = 0x2E03;
constexpr std::uint16_t kbCtrlD = 0x2004;
constexpr std::uint16_t kbCtrlE = 0x1205;
constexpr std::uint16_t kbCtrlF = 0x2106;
constexpr std::uint16_t kbCtrlG = 0x2207;
constexpr std::uint16_t kbCtrlH = 0x2308;
constexpr std::uint16_t kbCtrlI = 0x1709;
constexpr std::uint16_t kbCtrlJ = 0x240A;
constexpr std::uint16_t kbCtrlK = 0x250B;
constexpr std::uint16_t kbCtrlL = 0x260C;
constexpr std::uint16_t kbCtrlM = 0x320D;
constexpr std::uint16_t kbCtrlN = 0x310E;
constexpr std::uint16_t kbCtrlO = 0x180F;
constexpr std::uint16_t kbCtrlP = 0x1910;
constexpr std::uint16_t kbCtrlQ = 0x1011;
constexpr std::uint16_t kbCtrlR = 0x1312;
constexpr std::uint16_t kbCtrlS = 0x1F13;
constexpr std::uint16_t kbCtrlT = 0x1414;
constexpr std::uint16_t kbCtrlU = 0x1615;
constexpr std::uint16_t kbCtrlV = 0x2F16;
constexpr std::uint16_t kbCtrlW = 0x1117;
constexpr std::uint16_t kbCtrlX = 0x2D18;
constexpr std::uint16_t kbCtrlY = 0x1519;
constexpr std::uint16_t kbCtrlZ = 0x2C1A;

// The Alt key code of a letter or digit ('x' or 'X' gives kbAltX), 0 for other characters.
std::uint16_t getAltCode(char c);
// The letter or digit (upper case) of an Alt key code, 0 when it is none.
char getAltChar(std::uint16_t keyCode);
// The Ctrl key code of a letter ('a' gives kbCtrlA), 0 for other characters.
std::uint16_t getCtrlCode(char c);
// The printable character (ASCII or past it) that a key event types, 0 for none: a key with
// Alt types nothing, and a key made without its character given (by a program) still types
// its ASCII character.
char32_t typedCharacter(const TEvent& event);
