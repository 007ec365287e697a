#pragma once

#include <string>
#include <vector>

class TMenu;

// The lines of the help window: the key table, the menus of menuBar with their items and
// keys, and the files the program reads and writes (configurationFile and the settings'
// directories, outgoing name and editor).
std::vector<std::string> helpText(const TMenu& menuBar, const std::string& configurationFile);
