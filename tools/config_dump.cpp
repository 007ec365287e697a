// config-dump PROGRAM-PATH: shows how the configuration of a program at PROGRAM-PATH (beside it,
// or in the user's configuration directory for a program in a directory the user cannot
// write) is read, one KEY=value line each, then one ALIAS line per alias line of the file.

#include "base/configuration.h"
#include "base/settings.h"
#include "tools/escaped_text.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

void printValue(const char* key, const char* value) {
    std::printf("%s=%s\n", key, escapedText(value).c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: config-dump PROGRAM-PATH\n");
        return 2;
    }
    Settings read;
    std::vector<std::pair<std::string, std::string>> aliases;
    const bool found =
        loadConfiguration(argv[1], read, [&aliases](const char* name, const char* address) {
            aliases.emplace_back(name, address);
        });
    if (!found) {
        std::printf("configurationFound=0\n");
        return 0;
    }
    std::printf("configurationFound=1\n");
    std::printf("MULTIUSER=%d\n", read.MULTIUSER ? 1 : 0);
    printValue("USER", read.USER);
    printValue("MAILS", read.MAILS);
    printValue("SIGN", read.SIGN);
    printValue("RECPATH", read.RECPATH);
    printValue("SENDPATH", read.SENDPATH);
    printValue("EDITOR", read.EDITOR);
    printValue("EDITORPRE", read.EDITORPRE);
    printValue("EDITORPOST", read.EDITORPOST);
    for (const auto& [name, address] : aliases)
        std::printf("ALIAS=%s\t%s\n", escapedText(name).c_str(), escapedText(address).c_str());
    return 0;
}
