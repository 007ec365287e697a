#pragma once

#include "base/settings.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

// Receives the name and the address of each ALIAS line, in the order of the file.
using AliasHandler = std::function<void(const char* name, const char* address)>;

// Reads the configuration file of the program at programPath (the file beside it, named after
// it with ".CFG", or in the user's configuration directory: see ConfigurationLocation) into
// target and hands every ALIAS line to onAlias. Returns false, with
// target unchanged, when that file cannot be opened or is not a regular file; nothing blocks.
bool loadConfiguration(const std::string& programPath, Settings& target,
                       const AliasHandler& onAlias);

// The start-up step for the program at programPath: loads the configuration into settings
// and the alias table. When it cannot be read, writes the sample in its place (never over
// anything that exists), tells the user on out (a failed sample on err), reads one line from
// in and clears settings.configurationFound.
void readConfiguration(const std::string& programPath, std::istream& in, std::ostream& out,
                       std::ostream& err);

// The same for the running program's own file, on the real console.
void readConfiguration();

// The commented sample, exactly as it is written: CR LF between lines, none after the last.
std::string_view sampleConfiguration();

// Creates path exclusively and writes the sample into it. False when the file could not be
// created or written completely (a partly written sample is removed again).
bool writeSampleConfiguration(const std::string& path);
