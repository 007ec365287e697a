/*
 * Works on paths as text: what the user types is trimmed, made absolute, freed of "." and "..",
 * and then filled up from the wildcard by completeFileName. The directory, name and extension
 * helpers return views into their argument, which must outlive them. Because ".." is resolved by
 * text alone, it goes to the parent in the written path, even where a component is a symbolic
 * link.
 */
#include "tv/file_path.h"

#include "tv/wildcard.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> splitComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto part = path.substr(start, end - start);
        // "/a/./b/../c" gives a and c; a ".." above the root is dropped.
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

std::string stripWild(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (c != '*' && c != '?') {
            plain += c;
        }
    }
    return plain;
}

std::string withSlash(std::string path) {
    // back() needs a non-empty path; expandPath gives at least "/".
    if (path.back() != '/') {
        path += '/';
    }
    return path;
}

// A name typed without extension: the wildcard lends its own.
std::string addExtension(std::string_view name, std::string_view wildcardFile) {
    const std::string_view wildExt = extensionPart(wildcardFile);
    // A wild name takes the wildcard's extension as it is, a plain one takes it without * and ?:
    // with "*.EL?", "A*" becomes "A*.EL?" and "A" becomes "A.EL".
    std::string ext = isWild(name) ? std::string(wildExt) : stripWild(wildExt);
    // "REPLY" with "*.*" means the file REPLY: a lone dot would name another file here.
    if (ext == ".") {
        ext.clear();
    }
    return std::string(name) + ext;
}

std::string completeFile(const std::string& expanded, std::string_view wildcardFile) {
    const std::string_view file = fileNamePart(expanded);
    const std::string_view ext = extensionPart(file);
    const std::string_view name = file.substr(0, file.size() - ext.size());
    std::string dir(directoryPart(expanded));
    // Only an extension was typed: ".txt" with "*.ELM" gives "*.txt".
    if (name.empty()) {
        const std::string_view wildExt = extensionPart(wildcardFile);
        return dir + std::string(wildcardFile.substr(0, wildcardFile.size() - wildExt.size())) +
               std::string(ext);
    }
    if (ext.empty()) {
        return dir + addExtension(name, wildcardFile);
    }
    return expanded;
}

} // namespace

std::string currentDirectory() {
    std::vector<char> buffer(PATH_MAX);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only a buffer that is too small is worth another try, doubled until one above 1 MiB has
        // failed; any other error gives the root.
        if (errno != ERANGE || buffer.size() > (1u << 20)) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string expandPath(std::string_view base, std::string_view name) {
    std::string joined;
    // An absolute name ignores base, while "../x" under /home/u becomes /home/x.
    if (name.empty() || name.front() != '/') {
        joined = std::string(base) + "/";
    }
    joined += name;
    std::string result;
    for (const auto part : splitComponents(joined)) {
        result += '/';
        result += part;
    }
    return result.empty() ? std::string("/") : result;
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

bool isDirectoryPath(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a directory counts as one.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string_view directoryPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view fileNamePart(std::string_view path) {
    return path.substr(directoryPart(path).size());
}

std::string_view extensionPart(std::string_view fileName) {
    // Expects a name without its directory, or a dot in a directory's name could be taken for the
    // extension. "a.tar.gz" gives ".gz".
    const auto dot = fileName.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : fileName.substr(dot);
}

std::string completeFileName(std::string_view directory, std::string_view typed,
                             std::string_view wildcard) {
    const std::string_view text = trimBlanks(typed);
    const std::string_view wildcardFile = fileNamePart(wildcard);
    const std::string expanded = expandPath(directory, text);
    std::string result;
    if (text.empty() || text.back() == '/') {
        result = withSlash(expanded) + std::string(wildcardFile);
    } else if (isDirectoryPath(expanded)) {
        result = expanded;
    } else {
        result = completeFile(expanded, wildcardFile);
    }
    // PATH_MAX counts the closing zero, so a length equal to it is already too long.
    if (result.size() >= PATH_MAX) {
        return {};
    }
    return result;
}
