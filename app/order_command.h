#pragma once

class TProgram;
class TView;

// Order for the mailbox window in front: its dialog, then the mailbox's messages put in the
// order chosen, every window of the mailbox keeping the message it shows.
void chooseOrder(TProgram& application, TView* front);
