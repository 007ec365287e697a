#pragma once

class TMyStatusLine;

// One look at the file of every open mailbox (one stat each), and what its windows do about
// it: new mail joins at its place, each window keeping its message, and the status line tells
// of it until the next key; a file that shrank, was replaced or changed at the same size is
// read anew ("NAME changed on disk and is opened again."), the windows staying where they are
// and showing the first message; a file that is gone or holds no message closes the windows
// ("NAME is gone or holds no message."). Only while no dialog is up: the caller sees to that.
void followMailboxFiles(TMyStatusLine* status);
