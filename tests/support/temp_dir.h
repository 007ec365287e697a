#pragma once

#include <string>
#include <string_view>

// A fresh directory under the system's temporary directory, removed with everything in it at
// the end of the test. Mode 0755, so that a child that dropped to another uid can reach it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory's real path (links resolved), without a trailing '/'.
    const std::string& path() const { return root; }
    std::string file(std::string_view name) const;

    void write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;
    bool exists(std::string_view name) const;

private:
    std::string root;
};
