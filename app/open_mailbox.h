#pragma once

#include <memory>
#include <string>

class TMessagesCollection;
class TProgram;

// The Open mailbox command: a file dialog of the "*.ELM" files in RECPATH, then the chosen
// mailbox in two new windows. The current directory is the same afterwards.
void openMailbox(TProgram& application);

// Opens the mailbox file `name` in a new overview window on the desktop's top seven rows and a
// message window below it, in front, both on its first message. An empty name gives "Invalid
// mailbox name", a file without messages "Invalid mailbox file".
void openMailboxFile(TProgram& application, const std::string& name);

// The two windows of an opened mailbox that holds messages: the overview on the desktop's top
// seven rows, the message window below it and in front, both on the first message.
void showMailbox(TProgram& application, const std::shared_ptr<TMessagesCollection>& mailbox);
