#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

// A set of commands. Only codes 0-255 can be members; a larger code always counts as in.
class TCommandSet {
public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<std::uint16_t> commands);

    bool has(std::uint16_t command) const;
    void enableCmd(std::uint16_t command);
    void disableCmd(std::uint16_t command);
    void enableCmd(const TCommandSet& other) { bits_ |= other.bits_; }
    void disableCmd(const TCommandSet& other) { bits_ &= ~other.bits_; }
    // Every code 0-255 in (true) or out (false).
    void setAll(bool on);
    bool isEmpty() const { return bits_.none(); }

    TCommandSet& operator+=(std::uint16_t command) {
        enableCmd(command);
        return *this;
    }
    TCommandSet& operator-=(std::uint16_t command) {
        disableCmd(command);
        return *this;
    }
    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

private:
    std::bitset<256> bits_;
};
