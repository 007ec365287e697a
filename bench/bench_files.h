#pragma once

#include <string>

struct MailboxGeneratorOptions;

// What the benchmarks measure the mailbox's code against, and the mailboxes they make.

// The limit of any pass over a file: one sequential read in 128 KiB chunks and a memchr line
// count. The file's lines, or -1 when it cannot be opened.
long long readAndCountLines(const char* path);
// The best of `runs` of those, in seconds; `lines` gets the count.
double bestLineCountSeconds(const char* path, int runs, long long& lines);
// Writes a generated mailbox; false when it could not be written whole.
bool writeGenerated(const std::string& path, const MailboxGeneratorOptions& options);
