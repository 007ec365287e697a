#pragma once

#include "tv/command_set.h"

class TView;

// The message commands that the view in front of the desktop allows: replies and saving in a
// message window, the other two windows' commands and Find in each mailbox window, none
// otherwise.
TCommandSet messageCommandsFor(const TView* front);

// Enables those commands and disables the other message commands.
void updateMessageCommands(const TView* front);
