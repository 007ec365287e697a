#pragma once

#include <cstdint>
#include <string>

// A part's size as its line in the text and the Attachments dialog show it: "N B" under
// 1,024 bytes, "N KB" under 1 MiB, else "N.N MB"; 1,024-based and rounded up.
class PartSize {
public:
    static std::string text(std::int64_t bytes);
};
