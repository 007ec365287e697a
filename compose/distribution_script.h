#pragma once

#include <string>

class SendDirectory;

// The script in the send directory that the transport runs later: one line per message to send.
constexpr const char* distributionScriptName = "distrib.x";

// "mail " + address + " <" + file name + CR LF: the file relative to the send directory, where
// the script lies, named exactly as it was created.
std::string scriptLine(const std::string& address, const std::string& fileName);

// What the user is told when a file that distrib.x names is to be sent or removed: it is the
// transport's now.
std::string alreadyInScriptText(const std::string& fileName);

// Appends the line to the script in the send directory, creating the script when it is
// missing. Several copies of the program may share it: the line goes in with one write to a
// file opened for appending, under an exclusive lock that is not waited for. False, with the
// script as it was, when it could not be opened (a link among the reasons), was locked by
// someone else or the line did not go in whole.
bool appendScriptLine(const SendDirectory& directory, const std::string& line);
