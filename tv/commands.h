#pragma once

#include <cstdint>

// The framework's own command codes. Only codes 0-255 can be disabled.
constexpr std::uint16_t cmValid = 0;
constexpr std::uint16_t cmQuit = 1;
constexpr std::uint16_t cmError = 2;
constexpr std::uint16_t cmMenu = 3;
constexpr std::uint16_t cmClose = 4;
constexpr std::uint16_t cmZoom = 5;
constexpr std::uint16_t cmResize = 6;
constexpr std::uint16_t cmNext = 7;
constexpr std::uint16_t cmPrev = 8;
constexpr std::uint16_t cmHelp = 9;
// TDialog ends a modal run on the four codes from here to cmNo.
constexpr std::uint16_t cmOK = 10;
constexpr std::uint16_t cmCancel = 11;
constexpr std::uint16_t cmYes = 12;
constexpr std::uint16_t cmNo = 13;
constexpr std::uint16_t cmDefault = 14;

// File dialog results
constexpr std::uint16_t cmFileOpen = 1001;
constexpr std::uint16_t cmFileReplace = 1002;
constexpr std::uint16_t cmFileClear = 1003;
constexpr std::uint16_t cmFileInit = 1004;
constexpr std::uint16_t cmChangeDir = 1005;
constexpr std::uint16_t cmFileFocused = 1102;
constexpr std::uint16_t cmFileDoubleClicked = 1103;

// Broadcasts of the framework
constexpr std::uint16_t cmReceivedFocus = 50;
constexpr std::uint16_t cmReleasedFocus = 51;
constexpr std::uint16_t cmCommandSetChanged = 52;
constexpr std::uint16_t cmScrollBarChanged = 53;
constexpr std::uint16_t cmScrollBarClicked = 54;
constexpr std::uint16_t cmSelectWindowNum = 55;
constexpr std::uint16_t cmListItemSelected = 56;
constexpr std::uint16_t cmScreenChanged = 57;
// The terminal's suspend character was typed: the platform stops the program as a job.
constexpr std::uint16_t cmSuspend = 58;
// A timer of the program ran out; infoPtr carries its id (TProgram::expiredTimer).
constexpr std::uint16_t cmTimerExpired = 59;
// 61 and 62 are taken by the button's cmGrabDefault and cmReleaseDefault.
constexpr std::uint16_t cmRecordHistory = 60;
