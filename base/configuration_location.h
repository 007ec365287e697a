#pragma once

#include "base/program_path.h"

#include <string>

// Where a program's configuration file lies: beside the program's real file, unless none is
// there and the user cannot write that directory (an installed program). Then it lies in the
// user's configuration directory: $XDG_CONFIG_HOME/<base name>/<base name>.CFG, or
// $HOME/.config/<base name>/<base name>.CFG when XDG_CONFIG_HOME is unset.
struct ConfigurationLocation {
    std::string file;
    // The directory of the file with its trailing '/'; empty for a program path without one.
    // An empty RECPATH or SENDPATH stands for it.
    std::string directory;
    // The user's configuration directory, which need not exist yet.
    bool inUserDirectory = false;

    // configHome and home are the values of XDG_CONFIG_HOME and HOME, null when unset. Values
    // that are empty or not absolute count as unset; without either the file stays beside the
    // program.
    static ConfigurationLocation find(const ProgramPath& program, const char* configHome,
                                      const char* home);
    // The same with the process's environment.
    static ConfigurationLocation find(const ProgramPath& program);

    // Creates the user's configuration directory and its missing parents (mode 0700). True
    // when the directory exists afterwards; always true beside the program.
    bool makeDirectory() const;
};
