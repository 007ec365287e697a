/*
 * Converts between characters and key codes through one table of letter scan codes, indexed by
 * letter for Alt and Ctrl codes and searched by scan code for the way back. typedCharacter instead
 * looks at a whole event to tell whether it types something.
 */
#include "tv/keys.h"

#include "tv/char_width.h"
#include "tv/event.h"

#include <cctype>

namespace {

// Scan codes of the letters A-Z, in the PC keyboard's layout.
constexpr std::uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                         0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                         0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

} // namespace

std::uint16_t getAltCode(char c) {
    unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= 'A' && u <= 'Z') {
        return static_cast<std::uint16_t>(letterScan[u - 'A'] << 8);
    }
    if (u >= '1' && u <= '9') {
        // Digit codes lie 0x100 apart: '3' gives 0x7800 + 0x200, which is kbAlt3. '0' is handled
        // apart because kbAlt0 follows kbAlt9.
        return static_cast<std::uint16_t>(kbAlt1 + ((u - '1') << 8));
    }
    if (u == '0') {
        return kbAlt0;
    }
    return 0;
}

char getAltChar(std::uint16_t keyCode) {
    // Alt codes have a zero low byte. Without this test kbCtrlA (0x1E01) would pass for kbAltA
    // (0x1E00), as both share a scan code.
    if ((keyCode & 0xFF) != 0) {
        return 0;
    }
    std::uint8_t scan = static_cast<std::uint8_t>(keyCode >> 8);
    for (int i = 0; i < 26; ++i) {
        if (letterScan[i] == scan) {
            return static_cast<char>('A' + i);
        }
    }
    if (keyCode >= kbAlt1 && keyCode <= kbAlt9) {
        return static_cast<char>('1' + ((keyCode - kbAlt1) >> 8));
    }
    if (keyCode == kbAlt0) {
        return '0';
    }
    return 0;
}

std::uint16_t getCtrlCode(char c) {
    unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= 'A' && u <= 'Z') {
        // 'y' has scan code 0x15 and is letter 25 (0x19), which gives 0x1519, kbCtrlY.
        return static_cast<std::uint16_t>((letterScan[u - 'A'] << 8) | (u - 'A' + 1));
    }
    return 0;
}

char32_t typedCharacter(const TEvent& event) {
    const KeyDownEvent& key = event.keyDown;
    if (key.controlKeyState & kbAltShift) {
        return 0;
    }
    char32_t c = key.character;
    if (c == 0 && key.keyCode == key.charCode && key.charCode >= 0x20 && key.charCode < 0x7F) {
        c = key.charCode;
    }
    // Characters that take no cell of their own are refused here.
    return c != 0 && charWidth(c) > 0 ? c : 0;
}
