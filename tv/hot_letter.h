#pragma once

#include "tv/event.h"

#include <string>
#include <string_view>

class TGroup;

// The letter between the first pair of ~ marks of a title, in upper case, or 0.
char hotLetter(std::string_view title);

// The title as it reads, without its ~ marks.
std::string withoutHotMarks(std::string_view title);

// True when the key picks a control with that hot letter: Alt+letter anywhere, the plain
// letter only while the owner offers the key after its focused control left it.
bool picksHotLetter(const TEvent& event, char letter, const TGroup* owner);
