#pragma once

#include "tv/rect.h"

#include <cstdint>
#include <string_view>

// Kinds of message box (the low bits of the flags); each has its own title.
constexpr std::uint16_t mfWarning = 0x0000;
constexpr std::uint16_t mfError = 0x0001;
constexpr std::uint16_t mfInformation = 0x0002;
constexpr std::uint16_t mfConfirmation = 0x0003;

// Buttons, always shown in the order Yes, No, OK, Cancel.
constexpr std::uint16_t mfYesButton = 0x0100;
constexpr std::uint16_t mfNoButton = 0x0200;
constexpr std::uint16_t mfOKButton = 0x0400;
constexpr std::uint16_t mfCancelButton = 0x0800;

// The No button is the default, which Enter presses, instead of the first one: for a
// question whose safe answer is No.
constexpr std::uint16_t mfDefaultNo = 0x1000;

constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// Shows a modal box with the text wrapped inside it and returns the command of the button
// pressed (cmYes, cmNo, cmOK or cmCancel); Esc and the close icon give cmCancel.
std::uint16_t messageBox(std::string_view text, std::uint16_t flags);
// The same in given bounds (screen coordinates).
std::uint16_t messageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t flags);
