/*
 * Keeps all lists in one deque ordered by age and tells them apart by id, so counting and indexing
 * scan the whole store. used_ stays equal to the summed cost of the entries because each insertion
 * and removal adjusts it.
 */
#include "tv/history_store.h"

#include <algorithm>
#include <utility>

THistoryStore::THistoryStore(std::size_t capacity) : capacity_(capacity) {}

void THistoryStore::add(std::uint8_t id, std::string_view text) {
    if (text.empty() || costOf(text) > capacity_) {
        return;
    }
    // Taken first: the text may be one of the entries about to go.
    std::string kept(text);
    removeDuplicate(id, kept);
    // Eviction ignores the id, so a busy list can push out another's texts. It ends at the latest
    // with an empty deque, since a text costing more than capacity_ was refused above.
    while (used_ + costOf(kept) > capacity_) {
        used_ -= costOf(entries_.front().text);
        entries_.pop_front();
    }
    used_ += costOf(kept);
    entries_.push_back(Entry{id, std::move(kept)});
}

int THistoryStore::count(std::uint8_t id) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [id](const Entry& e) { return e.id == id; }));
}

std::string_view THistoryStore::at(std::uint8_t id, int index) const {
    if (index < 0) {
        return {};
    }
    int seen = 0;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        // Only matching ids advance seen: with ids 1, 2, 1 from oldest to newest, at(1, 1) gives
        // the first entry.
        if (it->id == id && seen++ == index) {
            // The view points into the entry, so copy it before add or clear.
            return it->text;
        }
    }
    return {};
}

void THistoryStore::clear() {
    entries_.clear();
    used_ = 0;
}

THistoryStore& THistoryStore::shared() {
    static THistoryStore store;
    return store;
}

void THistoryStore::removeDuplicate(std::uint8_t id, std::string_view text) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.id == id && e.text == text; });
    if (it != entries_.end()) {
        used_ -= costOf(it->text);
        entries_.erase(it);
    }
}
