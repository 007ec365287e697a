/*
 * Builds the script's lines and appends each one under a lock of its own.
 */
#include "compose/distribution_script.h"

#include "compose/locked_script.h"

std::string scriptLine(const std::string& address, const std::string& fileName) {
    return "mail " + address + " <" + fileName + "\r\n";
}

bool appendScriptLine(const SendDirectory& directory, const std::string& line) {
    // The temporary lives to the end of the statement, so the lock covers the whole append.
    return LockedScript(directory, true).append(line);
}

std::string alreadyInScriptText(const std::string& fileName) {
    return fileName + " is already in distrib.x: the transport sends it.";
}
