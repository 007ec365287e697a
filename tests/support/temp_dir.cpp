/*
 * Makes a uniquely named directory, resolves its path once into root, and builds the path for each
 * read, write and lookup from that. The destructor first restores permissions and then deletes the
 * tree.
 */
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <sys/stat.h>
#include <vector>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wq-app-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp overwrites the X's in place, so it needs a writable, NUL-terminated copy.
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    ::chmod(name.data(), 0755);
    root = std::filesystem::canonical(name.data()).string();
}

TempDir::~TempDir() {
    // With an error_code, filesystem failures are reported here instead of being thrown out of the
    // destructor.
    std::error_code ignored;
    // Children may have left entries without permissions; give them back first.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Changing permissions follows links, so a link could alter a file outside the directory.
        if (!it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(root, ignored);
}

std::string TempDir::file(std::string_view name) const {
    return root + "/" + std::string(name);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write test file");
}

// A file that cannot be opened reads as an empty string.
std::string TempDir::read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempDir::exists(std::string_view name) const {
    struct stat status {};
    // lstat looks at the link itself, so a dangling link still exists.
    return ::lstat(file(name).c_str(), &status) == 0;
}
