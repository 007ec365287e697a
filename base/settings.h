#pragma once

#include <climits>
#include <cstddef>

// The program's settings, one field per configuration key. Filled once while the
// configuration is read at start-up and read-only afterwards. Texts are zero-terminated and
// never longer than their capacity.
struct Settings {
    static constexpr std::size_t userCapacity = 39;
    // The built-in name has 8 characters; a name from the file is cut to 7.
    static constexpr std::size_t mailsCapacity = 8;
    static constexpr std::size_t mailsFromFileCapacity = 7;
    static constexpr std::size_t signCapacity = 800;
    // Directories and the editor are file paths; PATH_MAX counts the terminating zero.
    static constexpr std::size_t pathCapacity = PATH_MAX - 1;
    static constexpr std::size_t argumentsCapacity = 79;

    Settings();

    bool MULTIUSER;
    bool configurationFound;
    char USER[userCapacity + 1];
    char MAILS[mailsCapacity + 1];
    // Every SIGN line that fitted, each followed by a line feed.
    char SIGN[signCapacity + 1];
    // After the configuration was read: never empty and always ending in '/'.
    char RECPATH[pathCapacity + 1];
    char SENDPATH[pathCapacity + 1];
    char EDITOR[pathCapacity + 1];
    char EDITORPRE[argumentsCapacity + 1];
    char EDITORPOST[argumentsCapacity + 1];
};

// The one instance the program reads.
extern Settings settings;
