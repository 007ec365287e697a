#pragma once

#include <ostream>
#include <string>

// A message box as it was shown: its title and its text (the centring marks taken out).
struct ShownBox {
    std::string title;
    std::string text;
    bool operator==(const ShownBox&) const = default;
};
void PrintTo(const ShownBox& box, std::ostream* os);

// The box that is running now; "(no box)" when the view in front is no dialog.
ShownBox topBox();
