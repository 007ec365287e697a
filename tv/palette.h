#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A view's table of colours: entry i (counted from 1) holds an index into the owner's palette,
// or, in the application's palette, a PC text attribute. An empty palette passes indexes on.
class TPalette {
public:
    TPalette() = default;
    explicit TPalette(std::string_view entries) : entries_(entries) {}

    std::uint8_t operator[](int index) const {
        return static_cast<std::uint8_t>(entries_[static_cast<std::size_t>(index - 1)]);
    }
    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }

private:
    std::string entries_;
};
