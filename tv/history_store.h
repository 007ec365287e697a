#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// The texts typed into input lines that carry a history, kept for the run. Each history number
// has its own list; all lists share one store of a fixed size, which gives up its oldest
// entries to make room. A text recorded again moves to the newest place instead of appearing
// twice; empty texts are never recorded.
class THistoryStore {
public:
    static constexpr std::size_t defaultCapacity = 1024;

    explicit THistoryStore(std::size_t capacity = defaultCapacity);

    void add(std::uint8_t id, std::string_view text);
    int count(std::uint8_t id) const;
    // Entry `index` of a list, 0 being the newest; empty when there is none.
    std::string_view at(std::uint8_t id, int index) const;
    void clear();

    std::size_t capacity() const { return capacity_; }
    std::size_t used() const { return used_; }

    // The one store that the framework's history buttons share.
    static THistoryStore& shared();

private:
    struct Entry {
        std::uint8_t id;
        std::string text;
    };
    // Each entry costs its text plus the two bytes of number and length it took on DOS.
    static std::size_t costOf(std::string_view text) { return text.size() + 2; }
    void removeDuplicate(std::uint8_t id, std::string_view text);

    std::deque<Entry> entries_; // oldest first
    std::size_t capacity_;
    std::size_t used_ = 0;
};
