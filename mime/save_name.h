#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The file name that saving a part offers. A name from a message is never used as a path:
// only its last path component is kept, with control characters, '/' and a leading '.' or '-'
// replaced by '_', so that it can neither leave the chosen directory nor hide the file or pass
// for an option. A part without a usable name is offered as "partN".
class SaveName {
public:
    static std::string offered(std::string_view name, std::int32_t number);
};
