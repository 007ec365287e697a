#include "base/alias_table.h"

#include <cstring>

AliasTable::AliasTable() : buckets(bucketCount) {}

AliasTable::~AliasTable() {
    // Unlink the chains one entry at a time: a long chain must not recurse in destruction.
    for (auto& head : buckets) {
        while (head)
            head = std::move(head->next);
    }
}

void AliasTable::add(const char* name, const char* address) {
    if (name == nullptr)
        return;
    if (find(name) != nullptr)
        return;
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    entry->address = address == nullptr ? "" : address;
    auto& head = buckets[bucketOf(name)];
    entry->next = std::move(head);
    head = std::move(entry);
    ++count_;
}

const char* AliasTable::find(const char* name) const {
    // Every header value of a scan asks: without aliases it costs no hashing.
    if (name == nullptr || count_ == 0)
        return nullptr;
    for (const Entry* entry = buckets[bucketOf(name)].get(); entry != nullptr;
         entry = entry->next.get()) {
        if (entry->name == name)
            return entry->address.c_str();
    }
    return nullptr;
}

std::size_t AliasTable::bucketOf(const char* name) {
    // FNV-1a over the name's bytes.
    std::size_t hash = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0; ++p) {
        hash ^= *p;
        hash *= 16777619u;
    }
    return hash % bucketCount;
}

AliasTable& aliasTable() {
    static AliasTable table;
    return table;
}

void addAlias(const char* name, const char* address) {
    aliasTable().add(name, address);
}

const char* findAlias(const char* name) {
    return aliasTable().find(name);
}
