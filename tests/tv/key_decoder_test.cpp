/*
 * Feeds raw terminal bytes to a KeyDecoder together with made-up millisecond times and checks the
 * events that next() hands back: keys, typed characters, mouse reports and the suspend request. A
 * table of byte sequences runs through three parameterised tests, which cover a whole sequence,
 * one split into single bytes, and repeats; the plain tests after them take timing, broken input,
 * text encodings and the mouse. Time is passed in with the calls, so no test has to sleep. A
 * decoder carries unfinished bytes, held buttons and the last click from call to call, so the
 * order of calls and their times matter within a test, and a fresh decoder is made wherever cases
 * must not influence one another.
 */
#include "tv/commands.h"
#include "tv/keys.h"
#include "tv/platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the table and what the decoder must make of it. An ASCII letter fills keyCode,
// charCode and character alike, a character past ASCII fills character alone, and a function key
// fills keyCode alone.
struct KeyCase {
    const char* terminal; // where the sequence comes from: both, xterm or tmux
    const char* name;
    // Must not be empty, since the byte-by-byte test takes size() - 1. The rows build it from
    // plain literals, which end at the first zero byte, so a row written that way cannot hold a
    // NUL.
    std::string bytes;
    std::uint16_t keyCode;
    // This is the decoded character, not the byte received: the Backspace row sends 0x7F and
    // expects 0x08.
    std::uint8_t charCode;
    std::uint16_t state;
    // Rows that leave this out get 0, and expectKey compares that too, so a function key or
    // control key that carried a character would fail.
    char32_t character = 0; // only printable characters carry one
};

// Every key of the menus and the status line, the window keys and the editing keys, as
// xterm-256color and tmux-256color send them (terminfo and the terminals' own forms).
const std::vector<KeyCase> keyTable = {
    {"both", "F1", "\x1bOP", kbF1, 0, 0},
    {"both", "F2", "\x1bOQ", kbF2, 0, 0},
    {"both", "F3", "\x1bOR", kbF3, 0, 0},
    {"both", "F4", "\x1bOS", kbF4, 0, 0},
    {"both", "F5", "\x1b[15~", kbF5, 0, 0},
    {"both", "F6", "\x1b[17~", kbF6, 0, 0},
    {"both", "F7", "\x1b[18~", kbF7, 0, 0},
    {"both", "F8", "\x1b[19~", kbF8, 0, 0},
    {"both", "F9", "\x1b[20~", kbF9, 0, 0},
    {"both", "F10", "\x1b[21~", kbF10, 0, 0},
    {"both", "F11", "\x1b[23~", kbF11, 0, 0},
    {"both", "F12", "\x1b[24~", kbF12, 0, 0},
    {"both", "Shift-F1", "\x1b[1;2P", kbShiftF1, 0, kbShift},
    {"both", "Shift-F6", "\x1b[17;2~", kbShiftF6, 0, kbShift},
    {"both", "Ctrl-F2", "\x1b[1;5Q", kbCtrlF2, 0, kbCtrlShift},
    {"both", "Ctrl-F5", "\x1b[15;5~", kbCtrlF5, 0, kbCtrlShift},
    {"both", "Alt-F3", "\x1b[1;3R", kbAltF3, 0, kbAltShift},
    {"both", "Alt-F6", "\x1b[17;3~", kbAltF6, 0, kbAltShift},
    {"both", "Alt-X", "\x1bx", kbAltX, 0, kbAltShift},
    {"both", "Alt-F",
     "\x1b"
     "f",
     kbAltF, 0, kbAltShift},
    {"both", "Alt-M", "\x1bm", kbAltM, 0, kbAltShift},
    {"both", "Alt-W", "\x1bw", kbAltW, 0, kbAltShift},
    {"both", "Alt-R", "\x1br", kbAltR, 0, kbAltShift},
    {"both", "Alt-S", "\x1bs", kbAltS, 0, kbAltShift},
    {"both", "Alt-A",
     "\x1b"
     "a",
     kbAltA, 0, kbAltShift},
    {"both", "Alt-O", "\x1bo", kbAltO, 0, kbAltShift},
    {"both", "Alt-H", "\x1bh", kbAltH, 0, kbAltShift},
    {"both", "Alt-V", "\x1bv", kbAltV, 0, kbAltShift},
    {"both", "Alt-D",
     "\x1b"
     "d",
     kbAltD, 0, kbAltShift},
    {"both", "Alt-1",
     "\x1b"
     "1",
     kbAlt1, 0, kbAltShift},
    {"both", "Alt-2",
     "\x1b"
     "2",
     kbAlt2, 0, kbAltShift},
    {"both", "Alt-3",
     "\x1b"
     "3",
     kbAlt3, 0, kbAltShift},
    {"both", "Alt-4",
     "\x1b"
     "4",
     kbAlt4, 0, kbAltShift},
    {"both", "Alt-5",
     "\x1b"
     "5",
     kbAlt5, 0, kbAltShift},
    {"both", "Alt-6",
     "\x1b"
     "6",
     kbAlt6, 0, kbAltShift},
    {"both", "Alt-7",
     "\x1b"
     "7",
     kbAlt7, 0, kbAltShift},
    {"both", "Alt-8",
     "\x1b"
     "8",
     kbAlt8, 0, kbAltShift},
    {"both", "Alt-9",
     "\x1b"
     "9",
     kbAlt9, 0, kbAltShift},
    {"both", "Ctrl-Left", "\x1b[1;5D", kbCtrlLeft, 0, kbCtrlShift},
    {"both", "Ctrl-Right", "\x1b[1;5C", kbCtrlRight, 0, kbCtrlShift},
    {"both", "Ctrl-PgUp", "\x1b[5;5~", kbCtrlPgUp, 0, kbCtrlShift},
    {"both", "Ctrl-PgDn", "\x1b[6;5~", kbCtrlPgDn, 0, kbCtrlShift},
    {"both", "Ctrl-Home", "\x1b[1;5H", kbCtrlHome, 0, kbCtrlShift},
    {"both", "Ctrl-End", "\x1b[1;5F", kbCtrlEnd, 0, kbCtrlShift},
    {"xterm", "Home", "\x1bOH", kbHome, 0, 0},
    {"xterm", "End", "\x1bOF", kbEnd, 0, 0},
    {"xterm", "Home (cursor mode)", "\x1b[H", kbHome, 0, 0},
    {"xterm", "End (cursor mode)", "\x1b[F", kbEnd, 0, 0},
    {"tmux", "Home", "\x1b[1~", kbHome, 0, 0},
    {"tmux", "End", "\x1b[4~", kbEnd, 0, 0},
    {"both", "PgUp", "\x1b[5~", kbPgUp, 0, 0},
    {"both", "PgDn", "\x1b[6~", kbPgDn, 0, 0},
    {"both", "Up", "\x1bOA", kbUp, 0, 0},
    {"both", "Down", "\x1bOB", kbDown, 0, 0},
    {"both", "Right", "\x1bOC", kbRight, 0, 0},
    {"both", "Left", "\x1bOD", kbLeft, 0, 0},
    {"both", "Up (cursor mode)", "\x1b[A", kbUp, 0, 0},
    {"both", "Down (cursor mode)", "\x1b[B", kbDown, 0, 0},
    {"both", "Right (cursor mode)", "\x1b[C", kbRight, 0, 0},
    {"both", "Left (cursor mode)", "\x1b[D", kbLeft, 0, 0},
    {"both", "Shift-Tab", "\x1b[Z", kbShiftTab, 0, kbShift},
    {"both", "Shift-Up", "\x1b[1;2A", kbUp, 0, kbShift},
    {"both", "Shift-Down", "\x1b[1;2B", kbDown, 0, kbShift},
    {"both", "Shift-Right", "\x1b[1;2C", kbRight, 0, kbShift},
    {"both", "Shift-Left", "\x1b[1;2D", kbLeft, 0, kbShift},
    {"both", "Shift-Home", "\x1b[1;2H", kbHome, 0, kbShift},
    {"both", "Shift-End", "\x1b[1;2F", kbEnd, 0, kbShift},
    {"both", "Shift-PgUp", "\x1b[5;2~", kbPgUp, 0, kbShift},
    {"both", "Shift-PgDn", "\x1b[6;2~", kbPgDn, 0, kbShift},
    {"both", "Enter", "\r", kbEnter, 0x0D, 0},
    {"both", "Keypad Enter", "\x1bOM", kbEnter, 0x0D, 0},
    {"both", "Tab", "\t", kbTab, 0x09, 0},
    {"both", "Backspace", "\x7f", kbBack, 0x08, 0},
    {"both", "Ctrl-H as Backspace", "\x08", kbBack, 0x08, 0},
    {"both", "Del", "\x1b[3~", kbDel, 0, 0},
    {"both", "Ins", "\x1b[2~", kbIns, 0, 0},
    {"both", "Shift-Del", "\x1b[3;2~", kbShiftDel, 0, kbShift},
    {"both", "Shift-Ins", "\x1b[2;2~", kbShiftIns, 0, kbShift},
    {"both", "Ctrl-Del", "\x1b[3;5~", kbCtrlDel, 0, kbCtrlShift},
    {"both", "Ctrl-Y", "\x19", kbCtrlY, 0x19, kbCtrlShift},
    {"both", "Ctrl-A", "\x01", kbCtrlA, 0x01, kbCtrlShift},
    {"both", "Ctrl-J", "\n", kbCtrlJ, 0x0A, kbCtrlShift},
    {"both", "letter", "a", 'a', 'a', 0, U'a'},
    {"both", "capital", "Q", 'Q', 'Q', 0, U'Q'},
    {"both", "space", " ", ' ', ' ', 0, U' '},
    // Characters past ASCII have no PC key code: they arrive as themselves.
    {"both", "e acute", "\xc3\xa9", kbNoKey, 0, 0, U'é'},
    {"both", "light shade", "\xe2\x96\x91", kbNoKey, 0, 0, U'░'},
    {"both", "CJK", "\xe6\x97\xa5", kbNoKey, 0, 0, U'日'},
    {"both", "emoji", "\xf0\x9f\x98\x80", kbNoKey, 0, 0, U'\U0001F600'},
};

// GoogleTest finds this through the namespace of KeyCase, so it must stay in the same namespace as
// the type. Without it a failing parameter would be printed as a dump of the object's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.terminal << " " << c.name;
}

// Needs no set-up of its own: it ties a KeyCase to the TEST_P bodies, which fetch their row with
// GetParam().
class KeyTable : public ::testing::TestWithParam<KeyCase> {};

// Compares all the fields of a key event with a row. The ASSERT leaves this helper and not the
// calling test, and it needs the void return type. It comes first because the keyDown fields mean
// something just for a key event.
void expectKey(const TEvent& ev, const KeyCase& c) {
    ASSERT_EQ(ev.what, evKeyDown) << c.terminal << " " << c.name;
    EXPECT_EQ(ev.keyDown.keyCode, c.keyCode) << c.terminal << " " << c.name;
    EXPECT_EQ(ev.keyDown.charCode, c.charCode) << c.terminal << " " << c.name;
    EXPECT_EQ(ev.keyDown.controlKeyState, c.state) << c.terminal << " " << c.name;
    EXPECT_EQ(ev.keyDown.character, c.character) << c.terminal << " " << c.name;
}

// Feeding and asking at the same time 1000 shows that a complete sequence is recognised by its
// bytes, without waiting for the delay that a lone Esc needs.
TEST_P(KeyTable, WholeSequenceGivesOneKeyAtOnce) {
    const KeyCase& c = GetParam();
    KeyDecoder decoder;
    decoder.feed(c.bytes, 1000);
    TEvent ev;
    ASSERT_TRUE(decoder.next(ev, 1000)) << c.name;
    expectKey(ev, c);
    // At 5000 any delay has long run out, so an Esc or a tail left behind by the sequence would
    // show up here as an extra key.
    EXPECT_FALSE(decoder.next(ev, 5000)) << c.name;
    EXPECT_FALSE(decoder.hasPending());
}

// The bytes come a millisecond or two apart, well inside the Esc delay, so a beginning must be
// held back and not be given out as Esc or as letters. For F1, ESC O P, the first two bytes arrive
// at 1000 and 1001 and yield nothing; the P at 1003 completes the key.
TEST_P(KeyTable, SequenceArrivingByteByByteGivesTheSameKey) {
    const KeyCase& c = GetParam();
    KeyDecoder decoder;
    TEvent ev;
    // Stops before the last byte, which is fed separately below because it is the one that must
    // yield the key. A one-byte row skips the loop.
    for (std::size_t i = 0; i + 1 < c.bytes.size(); ++i) {
        decoder.feed(c.bytes.substr(i, 1), 1000 + i);
        ASSERT_FALSE(decoder.next(ev, 1000 + i)) << c.name << " after byte " << i;
    }
    decoder.feed(c.bytes.substr(c.bytes.size() - 1), 1000 + c.bytes.size());
    ASSERT_TRUE(decoder.next(ev, 1000 + c.bytes.size())) << c.name;
    expectKey(ev, c);
}

// The same sequence twice and then a letter, all in one read: a decoder that took a byte too many
// or too few would spoil the second key or the z.
TEST_P(KeyTable, KeysInARowStayApart) {
    const KeyCase& c = GetParam();
    KeyDecoder decoder;
    decoder.feed(c.bytes + c.bytes + "z", 0);
    TEvent ev;
    ASSERT_TRUE(decoder.next(ev, 0));
    expectKey(ev, c);
    ASSERT_TRUE(decoder.next(ev, 0));
    expectKey(ev, c);
    ASSERT_TRUE(decoder.next(ev, 0));
    EXPECT_EQ(ev.keyDown.keyCode, 'z');
}

// Makes one test of each row for each TEST_P above. The function at the end builds the test names,
// which GoogleTest wants unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(XtermAndTmux, KeyTable, ::testing::ValuesIn(keyTable),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             std::string name =
                                 std::string(info.param.terminal) + "_" + info.param.name;
                             for (char& ch : name) {
                                 // The cast is needed because isalnum is undefined for a negative
                                 // value, which a plain char can have.
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             // The index keeps names apart even if two rows come out the same once
                             // their punctuation is replaced. The first row becomes both_F1_0.
                             return name + "_" + std::to_string(info.index);
                         });

// Collects events until next() has no more to give at the time now. That time decides what happens
// to an unfinished beginning: before its delay is over it stays in the decoder for a later feed,
// afterwards it is settled as a key or dropped.
std::vector<TEvent> drain(KeyDecoder& decoder, std::uint64_t now) {
    std::vector<TEvent> events;
    TEvent ev;
    while (decoder.next(ev, now))
        events.push_back(ev);
    return events;
}

// The type is tested first because the message part belongs to command events; for a key event the
// command number would be meaningless.
bool isSuspend(const TEvent& ev) {
    return ev.what == evCommand && ev.message.command == cmSuspend;
}

// The terminal's suspend character, alone, is the request to stop; anywhere else it is what
// it always was.
TEST(KeyDecoder, TheSuspendByteAloneAsksToStop) {
    // One setting of the suspend character, the input, and the events expected in order.
    struct Case {
        const char* name;
        // A value of -1 means that no suspend character is set; Ctrl-Z then arrives as an ordinary
        // key.
        int suspendByte;
        std::string bytes;
        std::vector<std::uint16_t> keys; // 0 for the stop request
    };
    // A hex escape swallows all the hex digits that follow it, so a literal is split where the
    // next letter is one: "\x1a" "b" is two bytes, while unsplit the b would become part of the
    // number.
    const std::vector<Case> cases = {
        {"Ctrl-Z as stty sets it", 0x1A, "\x1a", {0}},
        {"between keys",
         0x1A,
         "a\x1a"
         "b",
         {'a', 0, 'b'}},
        {"twice", 0x1A, "\x1a\x1a", {0, 0}},
        {"after Esc it is Alt with Ctrl-Z", 0x1A, "\x1b\x1a", {kbCtrlZ}},
        {"another suspend character", 0x19, "\x19\x1a", {0, kbCtrlZ}},
        {"none set", -1, "\x1a", {kbCtrlZ}},
        {"Esc cannot be one", 0x1B, "\x1b[A", {kbUp}},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        // The last case sets Esc itself, and the arrow key must still come through: if the setting
        // were honoured, the first byte of every escape sequence would be taken for a stop
        // request.
        decoder.setSuspendByte(c.suspendByte);
        decoder.feed(c.bytes, 0);
        // Reading a second after the feed makes sure that nothing is still held back by the Esc
        // delay.
        std::vector<TEvent> events = drain(decoder, 1000);
        // Has to be an ASSERT, as the loop below uses one index for both vectors.
        ASSERT_EQ(events.size(), c.keys.size()) << c.name;
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (c.keys[i] == 0) {
                EXPECT_TRUE(isSuspend(events[i])) << c.name << " event " << i;
            } else {
                EXPECT_EQ(events[i].what, evKeyDown) << c.name << " event " << i;
                EXPECT_EQ(events[i].keyDown.keyCode, c.keys[i]) << c.name << " event " << i;
            }
        }
    }
}

// An Esc byte may be the key or the start of a sequence, and time alone can tell. Arriving at 1000
// it is held until 1050: at 1030 the remaining wait is 20, at 1049 there is still no key, and at
// 1050 there is one, so the limit itself counts as expired.
TEST(KeyDecoder, LoneEscWaitsFiftyMillisecondsThenArrives) {
    KeyDecoder decoder;
    decoder.feed("\x1b", 1000);
    TEvent ev;
    EXPECT_FALSE(decoder.next(ev, 1000));
    EXPECT_EQ(decoder.waitLimitMs(1000), 50);
    EXPECT_EQ(decoder.waitLimitMs(1030), 20);
    EXPECT_FALSE(decoder.next(ev, 1049));
    ASSERT_TRUE(decoder.next(ev, 1050));
    EXPECT_EQ(ev.what, evKeyDown);
    EXPECT_EQ(ev.keyDown.keyCode, kbEsc);
    EXPECT_EQ(ev.keyDown.charCode, 0x1B);
    EXPECT_EQ(ev.keyDown.controlKeyState, 0);
    // With nothing held back there is no deadline to wait for, which is reported as -1 and not as
    // 0.
    EXPECT_EQ(decoder.waitLimitMs(1050), -1);
}

// Once the Esc has been given out it must be forgotten. The same two bytes inside the delay would
// be Alt-X.
TEST(KeyDecoder, EscFollowedLaterByALetterIsNoAltKey) {
    KeyDecoder decoder;
    decoder.feed("\x1b", 0);
    TEvent ev;
    ASSERT_TRUE(decoder.next(ev, 60));
    EXPECT_EQ(ev.keyDown.keyCode, kbEsc);
    decoder.feed("x", 70);
    ASSERT_TRUE(decoder.next(ev, 70));
    EXPECT_EQ(ev.keyDown.keyCode, 'x');
    EXPECT_EQ(ev.keyDown.controlKeyState, 0);
}

// Two Escs may also open a sequence with Alt, as in the next test, so at 10 neither is given out.
// When the delay is over both come in the same drain, without a second wait for the second one.
TEST(KeyDecoder, TwoEscsAloneAreTwoEscKeys) {
    KeyDecoder decoder;
    decoder.feed("\x1b\x1b", 0);
    TEvent ev;
    EXPECT_FALSE(decoder.next(ev, 10));
    auto events = drain(decoder, 50);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].keyDown.keyCode, kbEsc);
    EXPECT_EQ(events[1].keyDown.keyCode, kbEsc);
}

// Each of the three sequences has one more Esc in front. F3 and F6 have key codes of their own for
// Alt; Up has none, so it keeps kbUp and Alt shows in the state alone.
TEST(KeyDecoder, EscPrefixBeforeASequenceIsAlt) {
    KeyDecoder decoder;
    decoder.feed("\x1b\x1bOR\x1b\x1b[17~\x1b\x1b[A", 0);
    auto events = drain(decoder, 0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].keyDown.keyCode, kbAltF3);
    EXPECT_EQ(events[1].keyDown.keyCode, kbAltF6);
    EXPECT_EQ(events[2].keyDown.keyCode, kbUp);
    EXPECT_EQ(events[2].keyDown.controlKeyState, kbAltShift);
}

TEST(KeyDecoder, AltWithCapitalOAfterTheDelayIsAltO) {
    // ESC O opens an SS3 sequence; alone it can only be Alt-Shift-O.
    KeyDecoder decoder;
    decoder.feed("\x1bO", 0);
    TEvent ev;
    EXPECT_FALSE(decoder.next(ev, 49));
    ASSERT_TRUE(decoder.next(ev, 50));
    EXPECT_EQ(ev.keyDown.keyCode, kbAltO);
    // Shift is worked out from the capital letter, since the terminal sends no modifier here. The
    // key code is the one a small o gives.
    EXPECT_EQ(ev.keyDown.controlKeyState, kbAltShift | kbShift);
}

// Minus, equals and space turn into Alt key codes. Backspace, Enter and the full stop keep their
// plain code, so a receiver has to look at the state to tell them from the key without Alt.
TEST(KeyDecoder, AltWithOtherKeys) {
    KeyDecoder decoder;
    decoder.feed("\x1b-\x1b=\x1b \x1b\x7f\x1b\r\x1b.", 0);
    auto events = drain(decoder, 0);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].keyDown.keyCode, kbAltMinus);
    EXPECT_EQ(events[1].keyDown.keyCode, kbAltEqual);
    EXPECT_EQ(events[2].keyDown.keyCode, kbAltSpace);
    EXPECT_EQ(events[3].keyDown.keyCode, kbBack);
    EXPECT_EQ(events[3].keyDown.controlKeyState, kbAltShift);
    EXPECT_EQ(events[4].keyDown.keyCode, kbEnter);
    EXPECT_EQ(events[4].keyDown.controlKeyState, kbAltShift);
    EXPECT_EQ(events[5].keyDown.keyCode, '.');
    EXPECT_EQ(events[5].keyDown.controlKeyState, kbAltShift);
}

TEST(KeyDecoder, OtherTerminalsFormsOfTheSameKeys) {
    struct Case {
        const char* bytes;
        std::uint16_t keyCode;
        std::uint16_t state;
    };
    // In the numbered forms the modifier is one more than a sum of Shift 1, Alt 2, Ctrl 4 and Meta
    // 8. So 7 is 6 + 1, Ctrl with Alt, and 6 is 5 + 1, Ctrl with Shift; in both the code is that
    // of the Ctrl key and the other modifier is seen in the state. Meta, 9, counts as Alt. In the
    // forms ending in u the first number is the character: 120 is x, 97 is a.
    const Case cases[] = {
        {"\x1b[11~", kbF1, 0},                // rxvt
        {"\x1b[14~", kbF4, 0},                // rxvt
        {"\x1b[[A", kbF1, 0},                 // Linux console
        {"\x1b[[E", kbF5, 0},                 // Linux console
        {"\x1b[7~", kbHome, 0},               // rxvt
        {"\x1b[8~", kbEnd, 0},                // rxvt
        {"\x1bOd", kbCtrlLeft, kbCtrlShift},  // rxvt
        {"\x1b[5^", kbCtrlPgUp, kbCtrlShift}, // rxvt
        {"\x1b[a", kbUp, kbShift},            // rxvt
        {"\x1bO5R", kbCtrlF3, kbCtrlShift},   // old xterm
        {"\x1bO2P", kbShiftF1, kbShift},      // old xterm
        {"\x1b[1;7D", kbCtrlLeft, kbCtrlShift | kbAltShift},
        {"\x1b[1;6C", kbCtrlRight, kbCtrlShift | kbShift},
        {"\x1b[1;9P", kbAltF1, kbAltShift},   // meta
        {"\x1b[27;5;9~", kbTab, kbCtrlShift}, // modifyOtherKeys: Ctrl-Tab
        {"\x1b[27;2;9~", kbShiftTab, kbShift},
        {"\x1b[120;3u", kbAltX, kbAltShift}, // CSI u
        {"\x1b[13;5u", kbCtrlEnter, kbCtrlShift},
        {"\x1b[97;5u", kbCtrlA, kbCtrlShift},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        decoder.feed(c.bytes, 0);
        TEvent ev;
        // Adding 1 skips the Esc, so that a failure message does not send a live escape sequence
        // to the terminal.
        ASSERT_TRUE(decoder.next(ev, 0)) << c.bytes + 1;
        EXPECT_EQ(ev.keyDown.keyCode, c.keyCode) << c.bytes + 1;
        EXPECT_EQ(ev.keyDown.controlKeyState, c.state) << c.bytes + 1;
    }
}

TEST(KeyDecoder, UnknownAndBrokenSequencesLeakNoBytes) {
    KeyDecoder decoder;
    // A device reply, focus reports, a paste bracket, a key number nobody uses, and a
    // sequence broken by a control byte, each followed by a letter.
    decoder.feed("\x1b[?1;2ca\x1b[Ib\x1b[Oc\x1b[200~d\x1b[99~e\x1b[1;\x03", 0);
    auto events = drain(decoder, 0);
    // The count is the real check: a single byte leaking out of a sequence would make a seventh
    // event.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].keyDown.keyCode, 'a');
    EXPECT_EQ(events[1].keyDown.keyCode, 'b');
    EXPECT_EQ(events[2].keyDown.keyCode, 'c');
    EXPECT_EQ(events[3].keyDown.keyCode, 'd');
    EXPECT_EQ(events[4].keyDown.keyCode, 'e');
    // The control byte ends the broken sequence but is not lost with it: the parameters vanish and
    // Ctrl-C still arrives.
    EXPECT_EQ(events[5].keyDown.keyCode, kbCtrlC);
}

// Unlike a lone Esc, a beginning such as ESC [ 1 ; 5 stands for no key, so it disappears without
// an event.
TEST(KeyDecoder, IncompleteSequenceIsDroppedAfterTheDelay) {
    KeyDecoder decoder;
    decoder.feed("\x1b[1;5", 0);
    TEvent ev;
    EXPECT_FALSE(decoder.next(ev, 10));
    EXPECT_TRUE(decoder.hasPending());
    // The result is false both times, yet this call does the dropping: next() is told the time,
    // hasPending() is not.
    EXPECT_FALSE(decoder.next(ev, 50));
    EXPECT_FALSE(decoder.hasPending());
    // If the old beginning were still there, the k would be taken as its last byte and lost.
    decoder.feed("k", 60);
    ASSERT_TRUE(decoder.next(ev, 60));
    EXPECT_EQ(ev.keyDown.keyCode, 'k');
}

TEST(KeyDecoder, EndlessParametersAreCutOff) {
    KeyDecoder decoder;
    decoder.feed("\x1b[" + std::string(200, '1') + "~q", 0);
    auto events = drain(decoder, 0);
    // Guards back(), which is undefined on an empty vector.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().keyDown.keyCode, 'q');
    EXPECT_FALSE(decoder.hasPending());
}

// The bytes dropped must not depend on how the input was split into reads. Each sequence is cut at
// eight places, both halves are fed at the same time, and the q behind them must be the one event.
TEST(KeyDecoder, OverlongSequenceIsDroppedWholeWhereverTheReadsCutIt) {
    // The first from a fuzz run: a cut inside the intermediates turned their rest into keys.
    const std::string sequences[] = {
        "\x1b[" + std::string(80, '/') + "P",
        "\x1b[" + std::string(100, '1') + ";5~",
        "\x1bO" + std::string(100, '5') + "P",
        "\x1b\x1b[" + std::string(70, '2') + "A",
    };
    for (const std::string& noise : sequences) {
        // All the sequences are longer than 65 bytes, so each cut lies inside them or at their
        // end. At noise.size() the second part is just the q; a larger value would make substr
        // throw.
        for (std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{40}, std::size_t{63},
                                std::size_t{64}, std::size_t{65}, noise.size() - 1, noise.size()}) {
            KeyDecoder decoder;
            decoder.feed(noise.substr(0, cut), 0);
            // Draining between the halves makes the decoder deal with the first one alone, so it
            // has to remember that it is in the middle of dropping a sequence.
            auto events = drain(decoder, 0);
            decoder.feed(noise.substr(cut) + "q", 0);
            for (const TEvent& ev : drain(decoder, 0))
                events.push_back(ev);
            ASSERT_EQ(events.size(), 1u) << noise.substr(0, 3) << " cut at " << cut;
            EXPECT_EQ(events[0].keyDown.keyCode, 'q');
            EXPECT_FALSE(decoder.hasPending());
        }
    }
}

// Dropping must stop at a control byte and hand it on. A decoder that skipped everything up to a
// proper final byte would lose the Ctrl-C and take the x for the end.
TEST(KeyDecoder, OverlongSequenceEndsAtAByteThatCannotBelongToIt) {
    KeyDecoder decoder;
    decoder.feed("\x1b[" + std::string(70, '1') + "\x03x", 0);
    auto events = drain(decoder, 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].keyDown.keyCode, kbCtrlC);
    EXPECT_EQ(events[1].keyDown.keyCode, 'x');
}

// The sequence never gets its final byte. A letter could be that byte, but after 100 ms it is
// taken as a key; without this rule the first key after such noise would be lost.
TEST(KeyDecoder, KeyAfterAPauseIsNoPartOfAnOverlongSequence) {
    KeyDecoder decoder;
    decoder.feed("\x1b[" + std::string(70, '1'), 0);
    EXPECT_TRUE(drain(decoder, 0).empty());
    decoder.feed("a", 100);
    auto events = drain(decoder, 100);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyDown.keyCode, 'a');
}

// Nine bytes make four events: two, three, two and two bytes.
TEST(KeyDecoder, Utf8TextBecomesUnicodeCharacters) {
    KeyDecoder decoder;
    decoder.feed("\xc3\xbc\xe2\x95\x94\xc3\x9f\xd0\x96", 0); // ü ╔ ß Ж
    auto events = drain(decoder, 0);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].keyDown.character, U'ü');
    EXPECT_EQ(events[1].keyDown.character, U'╔');
    EXPECT_EQ(events[2].keyDown.character, U'ß');
    EXPECT_EQ(events[3].keyDown.character, U'Ж');
    for (const TEvent& ev : events) {
        EXPECT_EQ(ev.keyDown.keyCode, kbNoKey);
        EXPECT_EQ(ev.keyDown.charCode, 0);
    }
}

// The first two bytes of three must wait for the next read and give neither an event nor an error
// character.
TEST(KeyDecoder, Utf8CharacterSplitOverTwoReads) {
    KeyDecoder decoder;
    decoder.feed("\xe2\x96", 0);
    TEvent ev;
    EXPECT_FALSE(decoder.next(ev, 5));
    decoder.feed("\x93", 6);
    ASSERT_TRUE(decoder.next(ev, 6));
    EXPECT_EQ(ev.keyDown.character, U'▓');
}

TEST(KeyDecoder, BadUtf8AndC1ControlsGiveNothing) {
    KeyDecoder decoder;
    // Euro sign, a stray continuation byte, an overlong slash, a surrogate, a C1 control in
    // UTF-8, a lead byte that a letter breaks off, then a smiley.
    decoder.feed("\xe2\x82\xac\x80\xc0\xaf\xed\xa0\x80\xc2\x9b\xc3z\xe2\x98\xba", 0);
    auto events = drain(decoder, 0);
    // Of the pieces fed, the euro sign, the z and the smiley remain. The z shows that a lead byte
    // without its continuation is dropped alone and does not take the following letter with it.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].keyDown.character, U'€');
    EXPECT_EQ(events[1].keyDown.keyCode, 'z');
    EXPECT_EQ(events[2].keyDown.character, U'☺');
}

TEST(KeyDecoder, Latin1TerminalInput) {
    // With false each byte is a character by itself: 0xE9 is é at once, where UTF-8 would wait for
    // two more bytes.
    KeyDecoder decoder(false);
    decoder.feed("\xe9\xfc\x85x", 0); // é ü, a C1 byte, x
    auto events = drain(decoder, 0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].keyDown.character, U'é');
    EXPECT_EQ(events[1].keyDown.character, U'ü');
    EXPECT_EQ(events[2].keyDown.keyCode, 'x');
}

TEST(KeyDecoder, NulIsIgnored) {
    KeyDecoder decoder;
    // The length is given because a string made from the bare literal would end at the NUL and be
    // empty.
    decoder.feed(std::string("\0w", 2), 0);
    auto events = drain(decoder, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyDown.keyCode, 'w');
}

// Feeds one report and returns its event. It works on the caller's decoder, so held buttons and
// the click count carry over to the next call. EXPECT is used because ASSERT cannot leave a
// function that returns a value; after a failure the event is the one made by default. The
// substr(1) keeps the Esc out of the message.
TEvent mouse(KeyDecoder& decoder, const std::string& bytes, std::uint64_t now) {
    decoder.feed(bytes, now);
    TEvent ev;
    EXPECT_TRUE(decoder.next(ev, now)) << bytes.substr(1);
    return ev;
}

TEST(KeyDecoder, SgrMousePressDragRelease) {
    KeyDecoder decoder;
    // The numbers are button, column and row, counted from 1, so 10;5 becomes the point 9,4. A
    // capital M at the end is a press or a move, a small m a release.
    TEvent down = mouse(decoder, "\x1b[<0;10;5M", 0);
    EXPECT_EQ(down.what, evMouseDown);
    EXPECT_EQ(down.mouse.where, (TPoint{9, 4}));
    EXPECT_EQ(down.mouse.buttons, mbLeftButton);
    EXPECT_EQ(down.mouse.eventFlags, 0);

    // Moves add 32 to the button: 32 is a drag with the left one, and 35 below is 32 + 3, a move
    // with no button held.
    TEvent drag = mouse(decoder, "\x1b[<32;12;6M", 10);
    EXPECT_EQ(drag.what, evMouseMove);
    EXPECT_EQ(drag.mouse.where, (TPoint{11, 5}));
    EXPECT_EQ(drag.mouse.buttons, mbLeftButton);
    EXPECT_EQ(drag.mouse.eventFlags, meMouseMoved);

    TEvent up = mouse(decoder, "\x1b[<0;12;6m", 20);
    EXPECT_EQ(up.what, evMouseUp);
    EXPECT_EQ(up.mouse.buttons, mbLeftButton);
    EXPECT_EQ(up.mouse.where, (TPoint{11, 5}));

    TEvent hover = mouse(decoder, "\x1b[<35;1;1M", 30);
    EXPECT_EQ(hover.what, evMouseMove);
    EXPECT_EQ(hover.mouse.buttons, 0);
}

TEST(KeyDecoder, SgrMouseButtonsModifiersAndWheel) {
    KeyDecoder decoder;
    TEvent right = mouse(decoder, "\x1b[<2;1;1M", 0);
    EXPECT_EQ(right.what, evMouseDown);
    EXPECT_EQ(right.mouse.buttons, mbRightButton);
    EXPECT_EQ(right.mouse.where, (TPoint{0, 0}));
    // Lets go of the right button so that it is not still held when the next press is checked.
    mouse(decoder, "\x1b[<2;1;1m", 5);

    // Modifiers are added to the button number: 16 is Ctrl with the left button, and 69 further
    // down is 65, wheel down, plus 4 for Shift.
    TEvent ctrl = mouse(decoder, "\x1b[<16;3;3M", 1000);
    EXPECT_EQ(ctrl.mouse.buttons, mbLeftButton);
    EXPECT_EQ(ctrl.mouse.controlKeyState, kbCtrlShift);
    mouse(decoder, "\x1b[<16;3;3m", 1005);

    TEvent up = mouse(decoder, "\x1b[<64;40;12M", 2000);
    EXPECT_EQ(up.what, evMouseWheel);
    EXPECT_EQ(up.mouse.wheel, mwUp);
    EXPECT_EQ(up.mouse.where, (TPoint{39, 11}));
    TEvent down = mouse(decoder, "\x1b[<65;40;12M", 2010);
    EXPECT_EQ(down.mouse.wheel, mwDown);
    TEvent shifted = mouse(decoder, "\x1b[<69;40;12M", 2020);
    EXPECT_EQ(shifted.mouse.wheel, mwDown);
    EXPECT_EQ(shifted.mouse.controlKeyState, kbShift);
}

TEST(KeyDecoder, DoubleAndTripleClickByTimeAndPlace) {
    KeyDecoder decoder;
    // Presses at t, releases 30 ms later and returns the flags of the press, which is where the
    // click count is reported.
    auto click = [&](int x, std::uint64_t t) {
        std::string at = std::to_string(x) + ";4";
        TEvent ev = mouse(decoder, "\x1b[<0;" + at + "M", t);
        mouse(decoder, "\x1b[<0;" + at + "m", t + 30);
        return ev.mouse.eventFlags;
    };
    EXPECT_EQ(click(5, 1000), 0);
    EXPECT_EQ(click(5, 1300), meDoubleClick);
    EXPECT_EQ(click(5, 1500), meTripleClick);
    // Only 200 ms after the triple click and in the same place, yet the count starts again: a
    // fourth click is a single one.
    EXPECT_EQ(click(5, 1700), 0);
    // Too late for a double click.
    EXPECT_EQ(click(5, 2300), 0);
    // Another place.
    EXPECT_EQ(click(6, 2400), 0);
    // A press 440 ms after the last still counts as a double click; the 600 ms between 1700 and
    // 2300 above were too long.
    EXPECT_EQ(click(6, 2840), meDoubleClick);
}

TEST(KeyDecoder, DoubleClickNeedsTheSameButton) {
    KeyDecoder decoder;
    mouse(decoder, "\x1b[<0;5;5M", 0);
    mouse(decoder, "\x1b[<0;5;5m", 10);
    // Time and place would do for a double click, so the different button alone must prevent it.
    TEvent right = mouse(decoder, "\x1b[<2;5;5M", 100);
    EXPECT_EQ(right.mouse.eventFlags, 0);
}

TEST(KeyDecoder, ExtraMouseButtonsAreNoClicks) {
    KeyDecoder decoder;
    TEvent ev;
    // Back and forward buttons (128, 129), pressed and released, in both report forms.
    decoder.feed("\x1b[<128;5;5M\x1b[<128;5;5m\x1b[<129;5;5M\x1b[M\xa0!!", 0);
    EXPECT_FALSE(decoder.next(ev, 0));
    EXPECT_FALSE(decoder.hasPending());
    // Pressed in the same cell just 10 ms later, so it would come out as a double click if the
    // extra buttons had been counted.
    TEvent left = mouse(decoder, "\x1b[<0;5;5M", 10);
    EXPECT_EQ(left.what, evMouseDown);
    EXPECT_EQ(left.mouse.buttons, mbLeftButton);
    EXPECT_EQ(left.mouse.eventFlags, 0) << "the extra presses count for no first click";
}

TEST(KeyDecoder, AMoveWithNoButtonDownReleasesTheHeldButtons) {
    KeyDecoder decoder;
    mouse(decoder, "\x1b[<0;5;5M", 0);
    mouse(decoder, "\x1b[<2;5;5M", 5);
    // The releases went astray; the terminal now reports a move with no button.
    TEvent move = mouse(decoder, "\x1b[<35;6;5M", 10);
    EXPECT_EQ(move.what, evMouseMove);
    EXPECT_EQ(move.mouse.buttons, 0);
    // A wheel report names no held button, so the 0 here comes from the decoder's own record and
    // shows that both were cleared.
    TEvent wheel = mouse(decoder, "\x1b[<64;6;5M", 20);
    EXPECT_EQ(wheel.mouse.buttons, 0);
    // The right button, 32 + 2, is taken from the drag itself, although no new press was reported
    // after the clearing.
    TEvent drag = mouse(decoder, "\x1b[<34;7;5M", 30);
    EXPECT_EQ(drag.mouse.buttons, mbRightButton);
}

// In this older form button, column and row are one byte each with 32 added: a space is button 0
// and an exclamation mark is 1, the first column or row.
TEST(KeyDecoder, X10MouseReports) {
    KeyDecoder decoder;
    TEvent down = mouse(decoder, "\x1b[M !!", 0);
    EXPECT_EQ(down.what, evMouseDown);
    EXPECT_EQ(down.mouse.buttons, mbLeftButton);
    EXPECT_EQ(down.mouse.where, (TPoint{0, 0}));
    // The # is 35 - 32 = 3, a release that does not say of which button; the left one reported
    // must come from the press remembered above. The * and % are 10 and 5, giving the point 9,4.
    TEvent up = mouse(decoder, "\x1b[M#*%", 10);
    EXPECT_EQ(up.what, evMouseUp);
    EXPECT_EQ(up.mouse.buttons, mbLeftButton);
    EXPECT_EQ(up.mouse.where, (TPoint{9, 4}));
    // The letter a is 97 - 32 = 65, the same number for wheel down as in the newer form.
    TEvent wheel = mouse(decoder, "\x1b[Ma!!", 20);
    EXPECT_EQ(wheel.what, evMouseWheel);
    EXPECT_EQ(wheel.mouse.wheel, mwDown);
}

} // namespace

namespace {

// One unit is ten bytes and four events. A read of 4096 bytes leaves six over, so the cut moves
// through the unit from read to read and often leaves a sequence unfinished.
TEST(KeyDecoder, LongInputInChunksLosesNothing) {
    // Sequences cut at every possible place by 4096-byte reads, as in a long paste.
    std::string unit = "x\x1b[1;5Dy\xc3\xa9";
    std::string all;
    for (int i = 0; i < 5000; ++i)
        all += unit;
    KeyDecoder decoder;
    // Codes and characters are kept side by side, since é has no key code and can be recognised by
    // its character alone.
    std::vector<std::uint16_t> codes;
    std::vector<char32_t> characters;
    TEvent ev;
    for (std::size_t at = 0; at < all.size(); at += 4096) {
        decoder.feed(std::string_view(all).substr(at, 4096), 0);
        // Emptied after each read at the unchanged time 0, so an unfinished tail must wait for the
        // next chunk and cannot expire.
        while (decoder.next(ev, 0)) {
            codes.push_back(ev.keyDown.keyCode);
            characters.push_back(ev.keyDown.character);
        }
    }
    // Must hold before the loop below, which reads up to i + 3. A lost or doubled event anywhere
    // would also shift all the later groups of four.
    ASSERT_EQ(codes.size(), 4u * 5000u);
    for (std::size_t i = 0; i < codes.size(); i += 4) {
        ASSERT_EQ(codes[i], 'x') << i;
        ASSERT_EQ(codes[i + 1], kbCtrlLeft) << i;
        ASSERT_EQ(codes[i + 2], 'y') << i;
        ASSERT_EQ(characters[i + 3], U'é') << i;
    }
    EXPECT_FALSE(decoder.hasPending());
}

} // namespace
