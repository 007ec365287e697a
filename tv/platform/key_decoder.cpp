#include "tv/platform/key_decoder.h"

#include "tv/commands.h"
#include "tv/keys.h"
#include "tv/platform/utf8.h"

#include <array>
#include <vector>

namespace {

constexpr char esc = 0x1B;
// A sequence whose parameters run longer than this is noise, not a key.
constexpr std::size_t maxSequenceLength = 64;

enum class Named { Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del, F1 };

struct Mods {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// xterm's modifier parameter: 1 + shift + 2 alt + 4 ctrl + 8 meta.
Mods modsOf(int parameter) {
    int bits = parameter > 1 ? parameter - 1 : 0;
    return Mods{(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

std::uint16_t stateOf(const Mods& m) {
    std::uint16_t state = 0;
    if (m.shift)
        state |= kbShift;
    if (m.alt)
        state |= kbAltShift;
    if (m.ctrl)
        state |= kbCtrlShift;
    return state;
}

void setKey(TEvent& ev, std::uint16_t code, std::uint8_t ch, std::uint16_t state) {
    ev = TEvent{};
    ev.what = evKeyDown;
    ev.keyDown.keyCode = code;
    ev.keyDown.charCode = ch;
    ev.keyDown.controlKeyState = state;
    if (code == ch && ch >= 0x20 && ch < 0x7F)
        ev.keyDown.character = ch;
}

// A typed character past ASCII: no PC key code, only the character.
void setCharacter(TEvent& ev, char32_t code) {
    ev = TEvent{};
    ev.what = evKeyDown;
    ev.keyDown.keyCode = kbNoKey;
    ev.keyDown.character = code;
}

constexpr std::array<std::uint16_t, 12> plainF = {kbF1, kbF2, kbF3, kbF4,  kbF5,  kbF6,
                                                  kbF7, kbF8, kbF9, kbF10, kbF11, kbF12};
constexpr std::array<std::uint16_t, 12> shiftF = {kbShiftF1, kbShiftF2,  kbShiftF3,  kbShiftF4,
                                                  kbShiftF5, kbShiftF6,  kbShiftF7,  kbShiftF8,
                                                  kbShiftF9, kbShiftF10, kbShiftF11, kbShiftF12};
constexpr std::array<std::uint16_t, 12> ctrlF = {kbCtrlF1, kbCtrlF2,  kbCtrlF3,  kbCtrlF4,
                                                 kbCtrlF5, kbCtrlF6,  kbCtrlF7,  kbCtrlF8,
                                                 kbCtrlF9, kbCtrlF10, kbCtrlF11, kbCtrlF12};
constexpr std::array<std::uint16_t, 12> altF = {kbAltF1, kbAltF2,  kbAltF3,  kbAltF4,
                                                kbAltF5, kbAltF6,  kbAltF7,  kbAltF8,
                                                kbAltF9, kbAltF10, kbAltF11, kbAltF12};

constexpr std::array<std::uint16_t, 10> plainMoves = {kbUp,  kbDown, kbRight, kbLeft, kbHome,
                                                      kbEnd, kbPgUp, kbPgDn,  kbIns,  kbDel};
constexpr std::array<std::uint16_t, 10> ctrlMoves = {
    kbCtrlUp,  kbCtrlDown, kbCtrlRight, kbCtrlLeft, kbCtrlHome,
    kbCtrlEnd, kbCtrlPgUp, kbCtrlPgDn,  kbCtrlIns,  kbCtrlDel};

// The PC key code of a cursor, editing or function key under the given modifiers. Shift with
// a cursor key keeps the plain code (the state tells it); the PC had codes for the rest.
void setNamedKey(TEvent& ev, Named key, int fIndex, const Mods& m) {
    std::uint16_t code = 0;
    if (key == Named::F1) {
        if (m.alt)
            code = altF[fIndex];
        else if (m.ctrl)
            code = ctrlF[fIndex];
        else if (m.shift)
            code = shiftF[fIndex];
        else
            code = plainF[fIndex];
    } else {
        auto i = static_cast<std::size_t>(key);
        code = m.ctrl ? ctrlMoves[i] : plainMoves[i];
        if (!m.ctrl && m.shift && key == Named::Ins)
            code = kbShiftIns;
        if (!m.ctrl && m.shift && key == Named::Del)
            code = kbShiftDel;
    }
    setKey(ev, code, 0, stateOf(m));
}

void setFunctionKey(TEvent& ev, int number, const Mods& m) {
    setNamedKey(ev, Named::F1, number - 1, m);
}

// Scan codes of the letters A-Z on the PC keyboard.
constexpr std::array<std::uint8_t, 26> letterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
int letterIndex(char c) {
    return (c >= 'a' ? c - 'a' : c - 'A');
}

// A control byte as the PC delivered it: Ctrl-letter with the letter's scan code.
bool setControlKey(TEvent& ev, std::uint8_t byte, std::uint16_t extraState) {
    switch (byte) {
    case 0x00:
        return false;
    case 0x08:
    case 0x7F:
        setKey(ev, kbBack, 0x08, extraState);
        return true;
    case 0x09:
        setKey(ev, kbTab, 0x09, extraState);
        return true;
    case 0x0D:
        setKey(ev, kbEnter, 0x0D, extraState);
        return true;
    case 0x1B:
        setKey(ev, kbEsc, 0x1B, extraState);
        return true;
    case 0x1C:
        setKey(ev, 0x2B1C, byte, extraState | kbCtrlShift);
        return true;
    case 0x1D:
        setKey(ev, 0x1B1D, byte, extraState | kbCtrlShift);
        return true;
    case 0x1E:
        setKey(ev, 0x071E, byte, extraState | kbCtrlShift);
        return true;
    case 0x1F:
        setKey(ev, 0x0C1F, byte, extraState | kbCtrlShift);
        return true;
    default:
        break;
    }
    auto code = static_cast<std::uint16_t>(letterScan[byte - 1] << 8 | byte);
    setKey(ev, code, byte, extraState | kbCtrlShift);
    return true;
}

// Alt with a printable ASCII key: letters, digits, '-', '=' and space have PC codes.
void setAltKey(TEvent& ev, char c) {
    std::uint16_t code = 0;
    std::uint16_t state = kbAltShift;
    if (isLetter(c)) {
        code = static_cast<std::uint16_t>(letterScan[letterIndex(c)] << 8);
        if (c <= 'Z')
            state |= kbShift;
    } else if (c >= '1' && c <= '9') {
        code = static_cast<std::uint16_t>(kbAlt1 + ((c - '1') << 8));
    } else if (c == '0') {
        code = kbAlt0;
    } else if (c == '-') {
        code = kbAltMinus;
    } else if (c == '=') {
        code = kbAltEqual;
    } else if (c == ' ') {
        code = kbAltSpace;
    }
    if (code != 0)
        setKey(ev, code, 0, state);
    else
        setKey(ev, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c), state);
}

// Alt added to an already decoded key: the function keys have Alt codes of their own.
void addAlt(TEvent& ev) {
    if (ev.what != evKeyDown)
        return;
    for (std::size_t i = 0; i < plainF.size(); ++i) {
        if (ev.keyDown.keyCode == plainF[i])
            ev.keyDown.keyCode = altF[i];
    }
    ev.keyDown.controlKeyState |= kbAltShift;
}

// A key given by its character code and modifiers (CSI u and xterm's modifyOtherKeys).
bool setCodedKey(TEvent& ev, int code, const Mods& m) {
    if (code <= 0 || code > 0x7F)
        return false;
    auto c = static_cast<char>(code);
    if (m.alt && (isLetter(c) || (c >= '0' && c <= '9'))) {
        setAltKey(ev, c);
        ev.keyDown.controlKeyState |= stateOf(m);
        return true;
    }
    if (m.ctrl && isLetter(c)) {
        setControlKey(ev, static_cast<std::uint8_t>(letterIndex(c) + 1), stateOf(m));
        return true;
    }
    if (code == 0x09 && m.shift) {
        setKey(ev, kbShiftTab, 0, stateOf(m));
        return true;
    }
    if (code == 0x0D && m.ctrl) {
        setKey(ev, kbCtrlEnter, 0x0A, stateOf(m));
        return true;
    }
    if (code == 0x7F && m.ctrl) {
        setKey(ev, kbCtrlBack, 0x7F, stateOf(m));
        return true;
    }
    if (code < 0x20 || code == 0x7F)
        return setControlKey(ev, static_cast<std::uint8_t>(code), stateOf(m));
    setKey(ev, static_cast<std::uint16_t>(code), static_cast<std::uint8_t>(code), stateOf(m));
    return true;
}

// The numbers of a parameter string "1;5"; an empty field counts as 0, sub-fields after ':'
// are skipped.
std::vector<int> numbersOf(std::string_view params) {
    std::vector<int> numbers{0};
    bool inSubField = false;
    for (char c : params) {
        if (c == ';') {
            numbers.push_back(0);
            inSubField = false;
        } else if (c == ':') {
            inSubField = true;
        } else if (c >= '0' && c <= '9' && !inSubField) {
            int& n = numbers.back();
            if (n < 100000)
                n = n * 10 + (c - '0');
        }
    }
    return numbers;
}

// A key named by a sequence's number or final letter; function is 1-12 for a function key.
struct KeyOf {
    int id;
    Named key;
    int function;
};

template <std::size_t N>
bool setKeyOf(TEvent& ev, const std::array<KeyOf, N>& table, int id, const Mods& m) {
    for (const KeyOf& k : table) {
        if (k.id == id) {
            setNamedKey(ev, k.key, k.function > 0 ? k.function - 1 : 0, m);
            return true;
        }
    }
    return false;
}

// The numbers of CSI ... ~ sequences; xterm skips 16 and 22 in the function keys' numbers.
constexpr std::array<KeyOf, 20> tildeKeys = {{
    {1, Named::Home, 0}, {2, Named::Ins, 0},  {3, Named::Del, 0},  {4, Named::End, 0},
    {5, Named::PgUp, 0}, {6, Named::PgDn, 0}, {7, Named::Home, 0}, {8, Named::End, 0},
    {11, Named::F1, 1},  {12, Named::F1, 2},  {13, Named::F1, 3},  {14, Named::F1, 4},
    {15, Named::F1, 5},  {17, Named::F1, 6},  {18, Named::F1, 7},  {19, Named::F1, 8},
    {20, Named::F1, 9},  {21, Named::F1, 10}, {23, Named::F1, 11}, {24, Named::F1, 12},
}};

// Keys whose sequence ends in a letter: cursor keys, Home, End and F1-F4.
constexpr std::array<KeyOf, 10> letterKeys = {{
    {'A', Named::Up, 0},
    {'B', Named::Down, 0},
    {'C', Named::Right, 0},
    {'D', Named::Left, 0},
    {'H', Named::Home, 0},
    {'F', Named::End, 0},
    {'P', Named::F1, 1},
    {'Q', Named::F1, 2},
    {'R', Named::F1, 3},
    {'S', Named::F1, 4},
}};

bool tildeKey(TEvent& ev, int number, const Mods& m) {
    return setKeyOf(ev, tildeKeys, number, m);
}

bool letterKey(TEvent& ev, char final, const Mods& m) {
    return setKeyOf(ev, letterKeys, final, m);
}

// The keypad in application mode (SS3 j-y) sends its characters.
bool keypadKey(TEvent& ev, char final) {
    static constexpr std::string_view keys = "*+,-./0123456789";
    if (final == 'M') {
        setKey(ev, kbEnter, 0x0D, 0);
        return true;
    }
    if (final == 'X') {
        setKey(ev, '=', '=', 0);
        return true;
    }
    if (final >= 'j' && final <= 'y') {
        char c = keys[static_cast<std::size_t>(final - 'j')];
        setKey(ev, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c), 0);
        return true;
    }
    return false;
}

} // namespace

KeyDecoder::KeyDecoder(bool utf8Input) : utf8Input_(utf8Input) {}

void KeyDecoder::feed(std::string_view bytes, std::uint64_t nowMs) {
    // Decoded bytes are dropped from the front only now and then: a long paste stays linear.
    if (start_ > 0 && (start_ == pending_.size() || start_ >= 4096)) {
        pending_.erase(0, start_);
        start_ = 0;
    }
    // After a pause the rest of an over-long sequence is not coming any more.
    if (nowMs >= lastInputMs_ + escapeDelayMs)
        skippingOverlong_ = false;
    pending_.append(bytes);
    lastInputMs_ = nowMs;
}

bool KeyDecoder::next(TEvent& event, std::uint64_t nowMs) {
    bool timedOut = nowMs >= lastInputMs_ + escapeDelayMs;
    while (hasPending()) {
        skipOverlongRest();
        if (!hasPending())
            return false;
        TEvent ev;
        Step step = parse(std::string_view(pending_).substr(start_), timedOut, ev);
        if (step.outcome == Outcome::NeedMore)
            return false;
        start_ += step.used > 0 ? step.used : 1;
        if (step.outcome == Outcome::Event) {
            event = ev;
            return true;
        }
    }
    return false;
}

// The parameters and intermediates after the cut of an over-long sequence are noise up to and
// including its final byte; a byte that cannot belong to it ends the noise and stays.
void KeyDecoder::skipOverlongRest() {
    while (skippingOverlong_ && hasPending()) {
        auto byte = static_cast<std::uint8_t>(pending_[start_]);
        if (byte >= 0x20 && byte <= 0x7E)
            ++start_;
        if (byte < 0x20 || byte >= 0x40)
            skippingOverlong_ = false;
    }
}

int KeyDecoder::waitLimitMs(std::uint64_t nowMs) const {
    if (!hasPending())
        return -1;
    std::uint64_t due = lastInputMs_ + escapeDelayMs;
    return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
}

KeyDecoder::Step KeyDecoder::parse(std::string_view in, bool timedOut, TEvent& ev) {
    auto first = static_cast<std::uint8_t>(in[0]);
    if (first == suspendByte_) {
        ev = TEvent{};
        ev.what = evCommand;
        ev.message.command = cmSuspend;
        return {Outcome::Event, 1};
    }
    if (first == 0x1B)
        return parseEscape(in, timedOut, ev);
    if (first < 0x20 || first == 0x7F) {
        bool known = setControlKey(ev, first, 0);
        return {known ? Outcome::Event : Outcome::Ignored, 1};
    }
    return parseText(in, timedOut, ev);
}

KeyDecoder::Step KeyDecoder::parseEscape(std::string_view in, bool timedOut, TEvent& ev) {
    if (in.size() < 2) {
        if (!timedOut)
            return {Outcome::NeedMore, 0};
        setKey(ev, kbEsc, 0x1B, 0);
        return {Outcome::Event, 1};
    }
    auto second = static_cast<std::uint8_t>(in[1]);
    if (second == '[')
        return parseCsi(in, timedOut, ev);
    if (second == 'O')
        return parseSs3(in, timedOut, ev);
    if (second == 0x1B)
        return parseAltPrefixed(in, timedOut, ev);
    if (second >= 0x20 && second < 0x7F) {
        setAltKey(ev, static_cast<char>(second));
        return {Outcome::Event, 2};
    }
    if (second < 0x20 || second == 0x7F) {
        bool known = setControlKey(ev, second, kbAltShift);
        return {known ? Outcome::Event : Outcome::Ignored, 2};
    }
    setKey(ev, kbEsc, 0x1B, 0);
    return {Outcome::Event, 1};
}

// ESC ESC [ ... : terminals that send Alt as a prefix put it before whole sequences.
KeyDecoder::Step KeyDecoder::parseAltPrefixed(std::string_view in, bool timedOut, TEvent& ev) {
    if (in.size() < 3 && !timedOut)
        return {Outcome::NeedMore, 0};
    if (in.size() >= 3 && (in[2] == '[' || in[2] == 'O')) {
        Step inner = parseEscape(in.substr(1), timedOut, ev);
        if (inner.outcome == Outcome::NeedMore)
            return inner;
        if (inner.outcome == Outcome::Event)
            addAlt(ev);
        return {inner.outcome, inner.used + 1};
    }
    setKey(ev, kbEsc, 0x1B, 0);
    return {Outcome::Event, 1};
}

KeyDecoder::Step KeyDecoder::parseCsi(std::string_view in, bool timedOut, TEvent& ev) {
    if (in.size() < 3) {
        if (!timedOut)
            return {Outcome::NeedMore, 0};
        setAltKey(ev, '[');
        return {Outcome::Event, 2};
    }
    if (in[2] == '[') {
        // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
        if (in.size() < 4)
            return {timedOut ? Outcome::Ignored : Outcome::NeedMore, in.size()};
        if (in[3] >= 'A' && in[3] <= 'E') {
            setFunctionKey(ev, in[3] - 'A' + 1, Mods{});
            return {Outcome::Event, 4};
        }
        return {Outcome::Ignored, 3};
    }
    if (in[2] == 'M')
        return parseX10Mouse(in, timedOut, ev);

    // The scans stop at the length limit, so that where the reads split a long sequence
    // does not change where it is cut.
    std::size_t j = 2;
    while (j < in.size() && j < maxSequenceLength && in[j] >= 0x30 && in[j] <= 0x3F)
        ++j;
    std::size_t paramsEnd = j;
    while (j < in.size() && j < maxSequenceLength && in[j] >= 0x20 && in[j] <= 0x2F)
        ++j;
    if (j >= maxSequenceLength) {
        skippingOverlong_ = true;
        return {Outcome::Ignored, j};
    }
    if (j == in.size())
        return {timedOut ? Outcome::Ignored : Outcome::NeedMore, in.size()};
    if (in[j] < 0x40 || in[j] > 0x7E)
        return {Outcome::Ignored, j}; // a broken sequence: drop it, keep the byte that broke it
    if (paramsEnd != j)
        return {Outcome::Ignored, j + 1}; // intermediates belong to replies, not to keys
    bool known = csiEvent(in.substr(2, paramsEnd - 2), in[j], ev);
    return {known ? Outcome::Event : Outcome::Ignored, j + 1};
}

bool KeyDecoder::csiEvent(std::string_view params, char final, TEvent& ev) {
    char prefix = 0;
    if (!params.empty() && params[0] >= 0x3C) {
        prefix = params[0];
        params.remove_prefix(1);
    }
    if (prefix == '<' && (final == 'M' || final == 'm'))
        return sgrMouse(params, final == 'm', ev);
    if (prefix != 0)
        return false;
    std::vector<int> p = numbersOf(params);
    int modifier = p.size() > 1 ? p[1] : 1;
    switch (final) {
    case '~':
        if (p[0] == 27 && p.size() > 2)
            return setCodedKey(ev, p[2], modsOf(modifier));
        return tildeKey(ev, p[0], modsOf(modifier));
    case '^': // rxvt: Ctrl
        return tildeKey(ev, p[0], Mods{false, false, true});
    case '@': // rxvt: Ctrl-Shift
        return tildeKey(ev, p[0], Mods{true, false, true});
    case 'Z':
        setKey(ev, kbShiftTab, 0, kbShift);
        return true;
    case 'u':
        return setCodedKey(ev, p[0], modsOf(modifier));
    case 'a':
    case 'b':
    case 'c':
    case 'd': // rxvt: Shift with a cursor key
        return letterKey(ev, static_cast<char>(final - 'a' + 'A'), Mods{true, false, false});
    case 'M':
    case 'm':
        // urxvt's mouse report: CSI b;x;y M, the button code offset by 32.
        if (p.size() < 3)
            return false;
        mouseEvent(p[0] - 32, p[1], p[2], false, ev);
        return ev.what != evNothing;
    default:
        return letterKey(ev, final, modsOf(modifier));
    }
}

KeyDecoder::Step KeyDecoder::parseSs3(std::string_view in, bool timedOut, TEvent& ev) {
    if (in.size() < 3) {
        if (!timedOut)
            return {Outcome::NeedMore, 0};
        setAltKey(ev, 'O');
        return {Outcome::Event, 2};
    }
    // Some terminals put the modifier here: ESC O 5 P, ESC O 1;5 P.
    std::size_t j = 2;
    while (j < in.size() && j < maxSequenceLength &&
           ((in[j] >= '0' && in[j] <= '9') || in[j] == ';'))
        ++j;
    if (j >= maxSequenceLength) {
        skippingOverlong_ = true;
        return {Outcome::Ignored, j};
    }
    if (j == in.size())
        return {timedOut ? Outcome::Ignored : Outcome::NeedMore, in.size()};
    char final = in[j];
    if (final < 0x40 || final > 0x7E)
        return {Outcome::Ignored, j};
    std::vector<int> p = numbersOf(in.substr(2, j - 2));
    Mods m = modsOf(p.back());
    bool known = false;
    if (final >= 'a' && final <= 'd') // rxvt: Ctrl with a cursor key
        known = letterKey(ev, static_cast<char>(final - 'a' + 'A'), Mods{false, false, true});
    else
        known = letterKey(ev, final, m) || keypadKey(ev, final);
    return {known ? Outcome::Event : Outcome::Ignored, j + 1};
}

KeyDecoder::Step KeyDecoder::parseText(std::string_view in, bool timedOut, TEvent& ev) {
    auto first = static_cast<std::uint8_t>(in[0]);
    if (first < 0x80) {
        setKey(ev, first, first, 0);
        return {Outcome::Event, 1};
    }
    char32_t code = first;
    std::size_t length = 1;
    if (utf8Input_) {
        Step step = decodeUtf8(in, timedOut, code);
        if (step.outcome != Outcome::Event)
            return step;
        length = step.used;
    }
    if (code < 0xA0)
        return {Outcome::Ignored, length}; // C1 controls, also those of an 8-bit terminal
    setCharacter(ev, code);
    return {Outcome::Event, length};
}

// One UTF-8 character; overlong forms, surrogates and stray bytes are refused.
KeyDecoder::Step KeyDecoder::decodeUtf8(std::string_view in, bool timedOut, char32_t& code) {
    int length = Utf8::decode(in, code);
    if (length < 0)
        return {timedOut ? Outcome::Ignored : Outcome::NeedMore, in.size()};
    // A byte that starts no valid sequence goes alone; continuation bytes after it start none
    // either, so they go the same way.
    if (length == 0)
        return {Outcome::Ignored, 1};
    return {Outcome::Event, static_cast<std::size_t>(length)};
}

KeyDecoder::Step KeyDecoder::parseX10Mouse(std::string_view in, bool timedOut, TEvent& ev) {
    if (in.size() < 6)
        return {timedOut ? Outcome::Ignored : Outcome::NeedMore, in.size()};
    int code = static_cast<std::uint8_t>(in[3]) - 32;
    int x = static_cast<std::uint8_t>(in[4]) - 32;
    int y = static_cast<std::uint8_t>(in[5]) - 32;
    mouseEvent(code, x, y, false, ev);
    return {ev.what != evNothing ? Outcome::Event : Outcome::Ignored, 6};
}

bool KeyDecoder::sgrMouse(std::string_view params, bool release, TEvent& ev) {
    std::vector<int> p = numbersOf(params);
    if (p.size() < 3)
        return false;
    mouseEvent(p[0], p[1], p[2], release, ev);
    return ev.what != evNothing;
}

// code: the button code of xterm's reports (buttons 0-2, 3 = released in the X10 form,
// +4 Shift, +8 Alt, +16 Ctrl, +32 motion, +64 wheel); x and y count from 1. The extra buttons
// (+128: back, forward) are no buttons of ours, so they must not pass for a left click.
void KeyDecoder::mouseEvent(int code, int x, int y, bool release, TEvent& ev) {
    ev = TEvent{};
    if (code < 0 || (code & 128) != 0)
        return;
    ev.mouse.where = TPoint{x > 1 ? x - 1 : 0, y > 1 ? y - 1 : 0};
    Mods m{(code & 4) != 0, (code & 8) != 0, (code & 16) != 0};
    ev.mouse.controlKeyState = stateOf(m);
    static constexpr std::array<std::uint8_t, 4> buttonOf = {mbLeftButton, mbMiddleButton,
                                                             mbRightButton, 0};
    std::uint8_t button = buttonOf[static_cast<std::size_t>(code & 3)];

    if (code & 64) {
        if (release)
            return;
        static constexpr std::array<std::uint8_t, 4> wheelOf = {mwUp, mwDown, mwLeft, mwRight};
        ev.what = evMouseWheel;
        ev.mouse.wheel = wheelOf[static_cast<std::size_t>(code & 3)];
        ev.mouse.buttons = heldButtons_;
        return;
    }
    if (code & 32) {
        ev.what = evMouseMove;
        ev.mouse.eventFlags = meMouseMoved;
        // A move with no button down means that every button is up, whatever release the
        // terminal failed to report.
        if (button != 0)
            heldButtons_ |= button;
        else
            heldButtons_ = 0;
        ev.mouse.buttons = heldButtons_;
        return;
    }
    if (release || button == 0) {
        // The X10 form does not say which button went up: all of them did.
        ev.what = evMouseUp;
        ev.mouse.buttons = release && button != 0 ? button : heldButtons_;
        heldButtons_ = static_cast<std::uint8_t>(heldButtons_ & ~ev.mouse.buttons);
        return;
    }
    pressEvent(button, ev);
}

// A press; the same button at the same place soon after the last press is a double click,
// once more a triple click.
void KeyDecoder::pressEvent(std::uint8_t button, TEvent& ev) {
    heldButtons_ |= button;
    ev.what = evMouseDown;
    ev.mouse.buttons = heldButtons_;
    bool again = button == lastPressButton_ && ev.mouse.where == lastPressWhere_ &&
                 lastInputMs_ - lastPressMs_ <= static_cast<std::uint64_t>(doubleClickMs);
    clickCount_ = again ? clickCount_ + 1 : 1;
    if (clickCount_ == 2) {
        ev.mouse.eventFlags = meDoubleClick;
    } else if (clickCount_ >= 3) {
        ev.mouse.eventFlags = meTripleClick;
        clickCount_ = 0;
    }
    lastPressButton_ = button;
    lastPressWhere_ = ev.mouse.where;
    lastPressMs_ = lastInputMs_;
}
