#pragma once

#include "mailbox/sort_entry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MessageList;
class WorkerPool;

// Sorts the entries of many messages on all the workers, whatever their keys share, into one
// of the orders of a mailbox. The
// entries are spread into parts by the bits of their key that follow what all of them have in
// common, found in one pass: messages whose senders differ only after "u1" are spread by the
// bytes after it, and when every message has the same sender, by the subject. Urgent and other
// messages (or, in a date order, messages with and without a date) are spread on their own,
// since their keys part at the first bit. A part larger than
// its share of the workers is spread again the same way; each of the others is then sorted by
// one worker. The entries move between the two arrays, each part's scratch being the same
// range of the other one.
class SortPartition {
public:
    SortPartition(const MessageList& messages, SortEntry* entries, SortEntry* scratch,
                  WorkerPool& pool, MessageOrder order = MessageOrder::classic);

    // Makes the entries of all messages, sorts them, and sets order[i] to the file-order
    // position of the message at index i.
    void sort(std::vector<std::uint32_t>& order);

private:
    // Entries [lo, hi) of one array that agree on every digit before place and hold its digit.
    struct Part {
        std::uint32_t lo;
        std::uint32_t hi;
        SortPlace place;
        bool inScratch;
    };
    // The digits of one entry from a place on, which the others of its part are compared with.
    struct Reference {
        std::vector<SortPlace> places;
        std::vector<std::uint64_t> digits;
    };
    // Of the entries a pass compared: the first of the reference's places where one of them
    // differs, and the bits that differ there.
    struct Agreement {
        std::uint32_t reach = 0;
        std::uint64_t differing = 0;
    };
    // How a part is spread: for each class of entries (urgent or not, at the first step) the
    // place of the digit and the number of its leading bits that all of them share.
    struct Spread {
        Reference reference;
        Agreement agreement;
        int common = 0;
    };

    static constexpr int bucketBits = 11;
    static constexpr std::size_t bucketsPerClass = std::size_t{1} << bucketBits;

    Reference referenceFrom(const SortEntry& entry, SortPlace place) const;
    void compare(SortEntry& entry, const Reference& reference, Agreement& agreement) const;
    // The first step: the entries made in file order, with the references of both classes.
    void spreadAll(std::vector<Part>& parts);
    // A part spread again, or false when all its entries are equal.
    bool spreadAgain(const Part& part, std::vector<Part>& parts);
    // Gives every entry of [lo, hi) its digit at its class's place and puts it into its bucket
    // in the other array; adds a part for each bucket.
    void distribute(SortEntry* from, SortEntry* to, std::uint32_t lo, std::uint32_t hi,
                    std::vector<Spread>& spreads, bool toScratch, std::vector<Part>& parts);
    // The merged agreement of the slices' agreements of one class.
    static Agreement merged(const std::vector<Agreement>& slices, std::size_t classes,
                            std::size_t klass);
    std::size_t bucketOf(const SortEntry& entry, const std::vector<Spread>& spreads) const;
    void sortParts(std::vector<Part>& parts, std::vector<std::uint32_t>& order);
    // Runs body(lo, hi, slice) for the slices of [lo, hi) on the workers.
    template <typename Body>
    void forSlices(std::uint32_t lo, std::uint32_t hi, const Body& body);
    std::size_t sliceCount() const;

    const MessageList& messages_;
    SortEntry* entries_;
    SortEntry* scratch_;
    WorkerPool& pool_;
    MessageOrder order_;
    std::uint32_t count_;
    std::uint32_t share_;
};
