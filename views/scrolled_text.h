#pragma once

#include "tv/draw_buffer.h"

#include <cstdint>
#include <string_view>

// Puts the part of text that lies from its column dx on at column 0 of b, at most width columns
// of it; a text that ends before column dx leaves b as it is.
void moveScrolledText(TDrawBuffer& b, std::string_view text, int dx, int width, std::uint8_t attr);

// The columns a text takes on screen.
int shownWidth(std::string_view text);
