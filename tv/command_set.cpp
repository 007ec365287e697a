/*
 * Stores membership as one bit per code from 0 to 255; the range test must come before each
 * single-bit access, because std::bitset throws out_of_range for a larger position.
 */
#include "tv/command_set.h"

TCommandSet::TCommandSet(std::initializer_list<std::uint16_t> commands) {
    for (auto command : commands) {
        enableCmd(command);
    }
}

bool TCommandSet::has(std::uint16_t command) const {
    return command > 255 || bits_.test(command);
}

void TCommandSet::enableCmd(std::uint16_t command) {
    if (command <= 255) {
        bits_.set(command);
    }
}

void TCommandSet::disableCmd(std::uint16_t command) {
    if (command <= 255) {
        bits_.reset(command);
    }
}

void TCommandSet::setAll(bool on) {
    if (on) {
        bits_.set();
    } else {
        bits_.reset();
    }
}
