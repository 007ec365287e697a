#pragma once

#include <string>

// A file written for one test and removed when the test ends.
class TempMailbox {
public:
    explicit TempMailbox(const std::string& bytes);
    ~TempMailbox();
    TempMailbox(const TempMailbox&) = delete;
    TempMailbox& operator=(const TempMailbox&) = delete;

    const std::string& path() const { return path_; }
    // Replaces the file's contents in place (same inode, as a mail transport would).
    void rewrite(const std::string& bytes) const;
    void truncate(long long size) const;
    // Adds the bytes at the end in one write, as a transport delivering mail does.
    void append(const std::string& bytes) const;

private:
    std::string path_;
};

// The contents of a fixture in the mailbox test data folder.
std::string fixturePath(const std::string& name);
