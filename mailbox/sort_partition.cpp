/*
 * Sorts by the leading bits of the keys first: each round finds where the keys of a range part,
 * moves the entries into buckets by the next 11 bits there, and passes on what is still too large
 * to another round. The calling thread starts the rounds one after another, and the workers share
 * the passes within each; the finished parts are then sorted side by side. A round must run
 * compare, merged and distribute in that order, since distribute relies on the digit and reach
 * that compare leaves in each entry. Slices write only to their own counters and ranges, so the
 * passes take no locks.
 */
#include "mailbox/sort_partition.h"

#include "mailbox/message_info.h"
#include "mailbox/message_list.h"
#include "mailbox/message_sorter.h"
#include "mailbox/worker_pool.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace {

// How many entries ahead a pass asks for the text bytes it will read: the entries lie in
// order, their texts anywhere.
constexpr std::uint32_t prefetchAhead = 16;

} // namespace

// Both arrays need room for one entry per message. The share is rounded down: 1000 messages on 7
// slots give 142, and fewer messages than slots give 0, so that even parts of one entry go through
// spreadAgain.
SortPartition::SortPartition(const MessageList& messages, SortEntry* entries, SortEntry* scratch,
                             WorkerPool& pool, MessageOrder order)
    : messages_(messages), entries_(entries), scratch_(scratch), pool_(pool), order_(order),
      count_(static_cast<std::uint32_t>(messages.size())), share_(count_ / pool.slots()) {}

// The vector must already have an element for each message. The loop ends because a successful
// spread starts at a bit in which entries differ, so it leaves at least two parts, each smaller
// than the one it took.
void SortPartition::sort(std::vector<std::uint32_t>& order) {
    std::vector<Part> pending;
    spreadAll(pending);
    std::vector<Part> parts;
    while (!pending.empty()) {
        Part part = pending.back();
        pending.pop_back();
        if (part.hi - part.lo <= share_ || !spreadAgain(part, pending)) {
            parts.push_back(part);
        }
    }
    sortParts(parts, order);
}

// Follows one key down to the position, which is its last place. A sender of 20 bytes gives digits
// at depths 0, 7 and 14 whose low four bits are 8, 8 and 6; the 6 ends the text and leads to the
// next rule.
SortPartition::Reference SortPartition::referenceFrom(const SortEntry& entry,
                                                      SortPlace place) const {
    Reference reference;
    for (;;) {
        std::uint64_t digit = entry.digitAt(place, messages_, order_);
        reference.places.push_back(place);
        reference.digits.push_back(digit);
        if (place.level == SortLevel::position) {
            return reference;
        }
        place = SortEntry::placeAfter(place, digit, order_);
    }
}

// Compares the entry's digits with the reference's up to the first that differs, or up to
// where another entry already differs. The entry keeps the digit where it stopped: when that
// is not where the part is spread, it agrees with the reference there.
void SortPartition::compare(SortEntry& entry, const Reference& reference,
                            Agreement& agreement) const {
    // The entry must come in holding its digit at the reference's first place. Later places can be
    // taken from the reference because equal digits also mean equal counts of bytes left, so both
    // keys go on at the same place.
    for (std::uint32_t k = 0;; ++k) {
        std::uint64_t digit =
            k == 0 ? entry.digit : entry.digitAt(reference.places[k], messages_, order_);
        std::uint64_t differing = digit ^ reference.digits[k];
        if (k == agreement.reach || differing != 0) {
            if (k < agreement.reach) {
                // The bits gathered so far belong to a later place and are dropped; the entries
                // that gave them agree with the reference at k.
                agreement = Agreement{k, 0};
            }
            agreement.differing |= differing;
            entry.digit = digit;
            // It fits: three texts of at most 65535 bytes make about 28,100 digits.
            entry.reach = static_cast<std::uint16_t>(k);
            return;
        }
    }
}

void SortPartition::spreadAll(std::vector<Part>& parts) {
    // The references: the first message of each class (urgent and not, dated and not).
    std::optional<std::uint32_t> first[2];
    // Stops once both classes are found. If one is missing, the scan passes over all messages and
    // that class keeps an empty reference, which no entry uses.
    for (std::uint32_t i = 0; i < count_ && !(first[0] && first[1]); ++i) {
        std::optional<std::uint32_t>& of =
            first[SortEntry::of(messages_.inFileOrder(i), i, order_).when >> 31];
        if (!of) {
            of = i;
        }
    }
    std::vector<Spread> spreads(2);
    for (std::size_t k = 0; k < 2; ++k) {
        if (first[k]) {
            spreads[k].reference =
                referenceFrom(SortEntry::of(messages_.inFileOrder(*first[k]), *first[k], order_),
                              SortEntry::firstPlace(order_));
            // Starting at the reference's last place keeps compare from running past its end.
            spreads[k].agreement =
                Agreement{static_cast<std::uint32_t>(spreads[k].reference.places.size() - 1), 0};
        }
    }
    std::vector<Agreement> agreements(sliceCount() * 2);
    for (std::size_t s = 0; s < agreements.size(); ++s) {
        agreements[s] = spreads[s % 2].agreement;
    }
    // In file order: the records and their texts are read front to back.
    forSlices(0, count_, [&](std::uint32_t lo, std::uint32_t hi, std::size_t slice) {
        for (std::uint32_t i = lo; i < hi; ++i) {
            SortEntry entry = SortEntry::of(messages_.inFileOrder(i), i, order_);
            std::size_t klass = entry.when >> 31;
            compare(entry, spreads[klass].reference, agreements[slice * 2 + klass]);
            entries_[i] = entry;
        }
    });
    for (std::size_t k = 0; k < 2; ++k) {
        spreads[k].agreement = merged(agreements, 2, k);
        std::uint64_t differing = spreads[k].agreement.differing;
        // 64 stands for nothing to tell apart, as in a class of one message; bucketOf checks for
        // it, since a shift by 64 is undefined.
        spreads[k].common = differing == 0 ? 64 : std::countl_zero(differing);
    }
    distribute(entries_, scratch_, 0, count_, spreads, true, parts);
}

bool SortPartition::spreadAgain(const Part& part, std::vector<Part>& parts) {
    SortEntry* from = part.inScratch ? scratch_ : entries_;
    SortEntry* to = part.inScratch ? entries_ : scratch_;
    std::vector<Spread> spreads(1);
    Spread& spread = spreads[0];
    spread.reference = referenceFrom(from[part.lo], part.place);
    spread.agreement = Agreement{static_cast<std::uint32_t>(spread.reference.places.size() - 1), 0};
    std::vector<Agreement> agreements(sliceCount(), spread.agreement);
    // Most entries agree on the first digit, which they hold, and read the next one.
    SortPlace next =
        spread.reference.places[std::min<std::size_t>(1, spread.reference.places.size() - 1)];
    forSlices(part.lo, part.hi, [&](std::uint32_t lo, std::uint32_t hi, std::size_t slice) {
        for (std::uint32_t i = lo; i < hi; ++i) {
            if (i + prefetchAhead < hi) {
                __builtin_prefetch(from[i + prefetchAhead].bytesAt(next));
            }
            compare(from[i], spread.reference, agreements[slice]);
        }
    });
    spread.agreement = merged(agreements, 1, 0);
    // All entries agree down to the position, as a part of one entry does. Nothing has been moved,
    // so the caller keeps the part in the same array.
    if (spread.agreement.differing == 0) {
        return false;
    }
    spread.common = std::countl_zero(spread.agreement.differing);
    distribute(from, to, part.lo, part.hi, spreads, !part.inScratch, parts);
    return true;
}

void SortPartition::distribute(SortEntry* from, SortEntry* to, std::uint32_t lo, std::uint32_t hi,
                               std::vector<Spread>& spreads, bool toScratch,
                               std::vector<Part>& parts) {
    // A counting sort in two passes, with a row of counters for each slice. The first step with 8
    // slots has 16 slices of 4096 counters, 256 KiB.
    std::size_t buckets = spreads.size() * bucketsPerClass;
    std::vector<std::uint32_t> places(sliceCount() * buckets);
    forSlices(lo, hi, [&](std::uint32_t a, std::uint32_t b, std::size_t slice) {
        std::uint32_t* counts = places.data() + slice * buckets;
        for (std::uint32_t i = a; i < b; ++i) {
            SortEntry& entry = from[i];
            const Spread& spread = spreads[spreads.size() == 1 ? 0 : entry.when >> 31];
            std::uint32_t reach = spread.agreement.reach;
            // This entry was compared beyond the final place before a difference turned up there,
            // so its own digit at that place equals the reference's and need not be read from the
            // text.
            if (entry.reach != reach) {
                entry.digit = spread.reference.digits[reach];
            }
            ++counts[bucketOf(entry, spreads)];
        }
    });
    std::vector<std::uint32_t> starts(buckets + 1);
    std::uint32_t sum = lo;
    // Turns counts into first indexes, slice after slice within a bucket. With lo 100 and two
    // slices holding 3 and 2 entries of bucket 0, they write from 100 and 103, and bucket 1 starts
    // at 105.
    for (std::size_t b = 0; b < buckets; ++b) {
        starts[b] = sum;
        for (std::size_t slice = 0; slice < sliceCount(); ++slice) {
            std::uint32_t& place = places[slice * buckets + b];
            std::uint32_t c = place;
            place = sum;
            sum += c;
        }
    }
    starts[buckets] = sum;
    // The range must be cut exactly as in the counting pass, because each slice fills the room its
    // own counts reserved.
    forSlices(lo, hi, [&](std::uint32_t a, std::uint32_t b, std::size_t slice) {
        std::uint32_t* place = places.data() + slice * buckets;
        for (std::uint32_t i = a; i < b; ++i) {
            to[place[bucketOf(from[i], spreads)]++] = from[i];
        }
    });
    for (std::size_t b = 0; b < buckets; ++b) {
        // Skipping empty buckets also keeps a class without messages from being asked for a place
        // it does not have.
        if (starts[b + 1] > starts[b]) {
            const Spread& spread = spreads[b / bucketsPerClass];
            parts.push_back(Part{starts[b], starts[b + 1],
                                 spread.reference.places[spread.agreement.reach], toScratch});
        }
    }
}

// The smallest reach wins, since slices that got further agree with the reference there; bits are
// joined only at equal reach. An empty slice still has its starting value and changes nothing.
SortPartition::Agreement SortPartition::merged(const std::vector<Agreement>& slices,
                                               std::size_t classes, std::size_t klass) {
    Agreement all = slices[klass];
    for (std::size_t s = klass + classes; s < slices.size(); s += classes) {
        const Agreement& one = slices[s];
        if (one.reach < all.reach) {
            all = one;
        } else if (one.reach == all.reach) {
            all.differing |= one.differing;
        }
    }
    return all;
}

// The class, then the bits of the digit that follow those all entries of the class share.
std::size_t SortPartition::bucketOf(const SortEntry& entry,
                                    const std::vector<Spread>& spreads) const {
    // Within a class the skipped bits are equal, so bucket order is key order. With 20 common
    // bits, bits 43 to 33 choose the bucket; with 60, the last four bits are followed by zeros and
    // only multiples of 128 occur.
    std::size_t klass = spreads.size() == 1 ? 0 : entry.when >> 31;
    int common = spreads[klass].common;
    std::uint64_t bits = common >= 64 ? 0 : (entry.digit << common) >> (64 - bucketBits);
    return klass * bucketsPerClass + static_cast<std::size_t>(bits);
}

// The largest parts first, so that the workers finish together.
void SortPartition::sortParts(std::vector<Part>& parts, std::vector<std::uint32_t>& order) {
    std::sort(parts.begin(), parts.end(),
              [](const Part& a, const Part& b) { return a.hi - a.lo > b.hi - b.lo; });
    // Parts cover separate ranges of both arrays and of the result, so they can be sorted at once,
    // and each range is already where its messages belong in the final order.
    pool_.forEach(parts.size(), [&](std::size_t i, unsigned) {
        const Part& part = parts[i];
        SortEntry* in = part.inScratch ? scratch_ : entries_;
        SortEntry* other = part.inScratch ? entries_ : scratch_;
        MessageSorter(messages_, in, other, nullptr, order_)
            .run(SortTask{part.lo, part.hi, part.place, true});
        for (std::uint32_t j = part.lo; j < part.hi; ++j) {
            order[j] = in[j].position;
        }
    });
}

// The slice size is rounded up, so the last slices may be short or empty: 5 entries in 4 slices
// give 2, 2, 1 and 0. The body runs for empty ones too, and gets the slice's number, not the
// worker's.
template <typename Body>
void SortPartition::forSlices(std::uint32_t lo, std::uint32_t hi, const Body& body) {
    std::size_t slices = sliceCount();
    std::size_t size = hi - lo;
    std::size_t per = (size + slices - 1) / slices;
    pool_.forEach(slices, [&](std::size_t slice, unsigned) {
        auto a = static_cast<std::uint32_t>(lo + std::min(size, slice * per));
        auto b = static_cast<std::uint32_t>(lo + std::min(size, (slice + 1) * per));
        body(a, b, slice);
    });
}

// A few slices a worker, so that one that starts late holds up no pass.
std::size_t SortPartition::sliceCount() const {
    // The pool's slots do not change after it is built, so arrays sized by this count fit every
    // later pass.
    return 2 * static_cast<std::size_t>(pool_.slots());
}
