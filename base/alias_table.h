#pragma once

#include <memory>
#include <string>
#include <vector>

// Alias names (from the configuration's ALIAS lines) to addresses. Names compare byte for
// byte and case-sensitively; the first definition of a name wins; both texts are kept exactly
// as given.
class AliasTable {
public:
    static constexpr std::size_t bucketCount = 111;

    AliasTable();
    ~AliasTable();
    AliasTable(const AliasTable&) = delete;
    AliasTable& operator=(const AliasTable&) = delete;

    // Stores copies of both texts unless the table already holds the name.
    void add(const char* name, const char* address);
    // The address of the name, or null. The text belongs to the table.
    const char* find(const char* name) const;

private:
    struct Entry {
        std::string name;
        std::string address;
        std::unique_ptr<Entry> next;
    };

    static std::size_t bucketOf(const char* name);

    std::vector<std::unique_ptr<Entry>> buckets;
    std::size_t count_ = 0;
};

// The program's one table, filled while the configuration is read and read-only afterwards.
AliasTable& aliasTable();

void addAlias(const char* name, const char* address);
const char* findAlias(const char* name);
