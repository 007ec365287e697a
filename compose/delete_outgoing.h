#pragma once

#include <string>

// Delete in the Outgoing mail window: after "Delete NAME?" (No is the default) a kept message
// is removed from the send directory, unless distrib.x names it (read under the script's lock,
// so that no copy of the program queues it meanwhile): then it is the transport's and stays.
void deleteOutgoingFile(const std::string& fileName);
