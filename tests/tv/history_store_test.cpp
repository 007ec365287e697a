/*
 * Checks a store of recent texts, kept in numbered lists that draw on one common byte budget. A
 * text costs its length plus two bytes, so adding to one list can push the oldest entry out of
 * another. All but the last case build a store of their own; the last looks at the one shared by
 * the process.
 */
#include "tv/history_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HistoryStoreTest, ListsAreKeptPerNumberNewestFirst) {
    THistoryStore store;
    store.add(1, "inbox.elm");
    store.add(1, "work.elm");
    store.add(2, "reply.txt");
    EXPECT_EQ(store.count(1), 2);
    EXPECT_EQ(store.at(1, 0), "work.elm");
    EXPECT_EQ(store.at(1, 1), "inbox.elm");
    // An index outside the list, on either side, reads as an empty text.
    EXPECT_EQ(store.at(1, 2), "");
    EXPECT_EQ(store.at(1, -1), "");
    EXPECT_EQ(store.count(2), 1);
    EXPECT_EQ(store.at(2, 0), "reply.txt");
    EXPECT_EQ(store.count(3), 0);
}

TEST(HistoryStoreTest, ARepeatedTextMovesToTheNewestPlace) {
    THistoryStore store;
    store.add(1, "a");
    store.add(1, "b");
    store.add(1, "a");
    ASSERT_EQ(store.count(1), 2);
    EXPECT_EQ(store.at(1, 0), "a");
    EXPECT_EQ(store.at(1, 1), "b");
    // Two entries of 1 + 2 bytes: the earlier "a" gave its room back.
    EXPECT_EQ(store.used(), 6u);
}

TEST(HistoryStoreTest, AnEntryReadBackFromTheStoreCanBeRecordedAgain) {
    THistoryStore store;
    // Long enough to live on the heap, not inside the entry.
    store.add(1, "an older entry of some length");
    store.add(1, "newer");
    // The text passed in may still point into the entry that is removed as a duplicate, so it has
    // to be taken over before that entry goes.
    store.add(1, store.at(1, 1));
    ASSERT_EQ(store.count(1), 2);
    EXPECT_EQ(store.at(1, 0), "an older entry of some length");
    EXPECT_EQ(store.at(1, 1), "newer");
    // 29 + 2 bytes for the older text and 5 + 2 for the newer.
    EXPECT_EQ(store.used(), 38u);
}

TEST(HistoryStoreTest, TheSameTextInAnotherListIsNoDuplicate) {
    THistoryStore store;
    store.add(1, "x");
    store.add(2, "x");
    EXPECT_EQ(store.count(1), 1);
    EXPECT_EQ(store.count(2), 1);
}

TEST(HistoryStoreTest, EmptyTextsAreNotRecorded) {
    THistoryStore store;
    store.add(1, "");
    EXPECT_EQ(store.count(1), 0);
    EXPECT_EQ(store.used(), 0u);
}

TEST(HistoryStoreTest, AFullStoreDropsItsOldestEntries) {
    THistoryStore store(20); // room for three texts of four letters (6 bytes each)
    store.add(1, "aaaa");
    store.add(2, "bbbb");
    store.add(1, "cccc");
    EXPECT_EQ(store.used(), 18u);
    // Six more bytes would make 24 of 20, so "aaaa" goes and the total is 18 again. Age counts
    // across lists: "bbbb" is younger and stays.
    store.add(1, "dddd");
    EXPECT_EQ(store.used(), 18u);
    EXPECT_EQ(store.count(1), 2);
    EXPECT_EQ(store.at(1, 0), "dddd");
    EXPECT_EQ(store.at(1, 1), "cccc");
    EXPECT_EQ(store.at(2, 0), "bbbb");
}

TEST(HistoryStoreTest, AStoreFilledExactlyToItsCapacityKeepsEverything) {
    THistoryStore store(18); // three texts of four letters, 6 bytes each
    store.add(1, "aaaa");
    store.add(2, "bbbb");
    store.add(1, "cccc");
    EXPECT_EQ(store.used(), 18u);
    EXPECT_EQ(store.count(1), 2);
    EXPECT_EQ(store.count(2), 1);
    // One byte more than the room left (none) drops the oldest only.
    store.add(2, "e");
    EXPECT_EQ(store.used(), 15u);
    EXPECT_EQ(store.count(1), 1);
    EXPECT_EQ(store.at(1, 0), "cccc");
    EXPECT_EQ(store.at(2, 0), "e");
    EXPECT_EQ(store.at(2, 1), "bbbb");
}

TEST(HistoryStoreTest, ATextAsLargeAsTheStoreIsRecordedAlone) {
    THistoryStore store(10);
    store.add(1, "abc");
    // "abc" has to leave although it is in another list, since no byte remains for it.
    store.add(2, std::string(8, 'z')); // 8 + 2 bytes: the whole store
    EXPECT_EQ(store.used(), 10u);
    EXPECT_EQ(store.count(1), 0);
    EXPECT_EQ(store.at(2, 0), std::string(8, 'z'));
}

TEST(HistoryStoreTest, ATextLargerThanTheStoreIsNotRecorded) {
    THistoryStore store(10);
    store.add(1, "abc");
    // 9 + 2 = 11 bytes cannot fit in 10 even when the store is empty, so the text is refused
    // before anything is dropped for it.
    store.add(1, std::string(9, 'z'));
    EXPECT_EQ(store.count(1), 1);
    EXPECT_EQ(store.at(1, 0), "abc");
}

TEST(HistoryStoreTest, ClearEmptiesEveryList) {
    THistoryStore store;
    store.add(1, "a");
    store.add(2, "b");
    store.clear();
    EXPECT_EQ(store.count(1) + store.count(2), 0);
    EXPECT_EQ(store.used(), 0u);
}

TEST(HistoryStoreTest, TheSharedStoreIsOneStoreOfOneKilobyte) {
    EXPECT_EQ(&THistoryStore::shared(), &THistoryStore::shared());
    EXPECT_EQ(THistoryStore::shared().capacity(), 1024u);
}

} // namespace
