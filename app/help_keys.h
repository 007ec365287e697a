#pragma once

#include <string_view>
#include <vector>

// One row of the help's key table: the keys and what they do.
struct KeyHelp {
    std::string_view keys;
    std::string_view does;
};

// The keys of one place: the overview, the message and header windows, the dialogs...
struct KeySection {
    std::string_view where;
    std::vector<KeyHelp> keys;
};

// Every key the program takes besides the menus' shortcuts (which the menus themselves list),
// by the place where it works.
const std::vector<KeySection>& keySections();
