/*
 * Checks the vector and portable searches of a 64-byte group against answers worked out byte by
 * byte, where bit i stands for byte i, then the search for the first NUL against memchr. The mixed
 * bytes come from fixed seeds, so a failure repeats.
 */
#include "mailbox/line_end_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Bytes with many line feeds, NULs and bytes that differ from them in one bit only.
std::string mixedBytes(std::size_t size, std::uint64_t seed) {
    static const char choices[] = {'\n', '\0', '\r', 'a', '\x0b', '\x8a', '\x80', ' ', '\x09'};
    std::string bytes(size, 'x');
    for (char& c : bytes) {
        // The low bits of such a wrapping generator repeat after few steps, so the choice below
        // takes the bits from 33 up.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        c = choices[(seed >> 33) % sizeof choices];
    }
    return bytes;
}

TEST(LineEndSearchTest, VectorAndPortableSearchesGiveTheSameBits) {
    std::string bytes = mixedBytes(4096 + 64, 5);
    // Groups start at 0 to 4096, so each alignment occurs and the last group ends with the last
    // byte.
    for (std::size_t at = 0; at + 64 <= bytes.size(); ++at) {
        const char* p = bytes.data() + at;
        std::uint64_t expected = 0;
        for (int i = 0; i < 64; ++i) {
            expected |= static_cast<std::uint64_t>(p[i] == '\n') << i;
        }
        ASSERT_EQ(lineFeedBitsPortable(p), expected) << "at " << at;
        ASSERT_EQ(lineFeedBits(p), expected) << "at " << at;
        std::uint64_t lineFeeds = 0;
        std::uint64_t nuls = 0;
        std::uint64_t portableLineFeeds = 0;
        std::uint64_t portableNuls = 0;
        lineFeedAndNulBits(p, lineFeeds, nuls);
        byteBitsPortable(p, '\n', '\0', portableLineFeeds, portableNuls);
        ASSERT_EQ(lineFeeds, expected);
        ASSERT_EQ(portableLineFeeds, expected);
        ASSERT_EQ(nuls, portableNuls);
        // As the group slides by one byte, each position up to 4096 is p[0] once.
        ASSERT_EQ(nuls & 1, p[0] == '\0' ? 1u : 0u);
        std::uint64_t expectedMarks = expected;
        for (int i = 0; i < 64; ++i) {
            expectedMarks |= static_cast<std::uint64_t>(p[i] == '\t') << i;
        }
        ASSERT_EQ(lineFeedOrTabBits(p), expectedMarks) << "at " << at;
#if defined(WQ_AVX2_SCAN)
        if (__builtin_cpu_supports("avx2")) {
            ASSERT_EQ(lineFeedOrTabBitsAvx2(p), expectedMarks) << "at " << at;
        }
#endif
    }
}

TEST(LineEndSearchTest, FirstNulIsTheFirstWithinTheCount) {
    // The 64 NULs keep the longest range inside the string: 700 bytes from 37 end at 737 of 764.
    std::string bytes = mixedBytes(700, 9) + std::string(64, '\0');
    for (std::size_t count : {0u, 1u, 2u, 63u, 64u, 65u, 127u, 128u, 510u, 700u}) {
        for (std::size_t at : {0u, 1u, 37u}) {
            const char* p = bytes.data() + at;
            const void* nul = std::memchr(p, '\0', count);
            std::size_t expected =
                nul == nullptr ? count
                               : static_cast<std::size_t>(static_cast<const char*>(nul) - p);
            ASSERT_EQ(firstNulInGroups(p, count), expected) << count << " from " << at;
        }
    }
    std::string none(200, 'n');
    none += std::string(64, '\0'); // past the count: not looked at
    EXPECT_EQ(firstNulInGroups(none.data(), 200), 200u);
    EXPECT_EQ(lowBits(0), 0u);
    EXPECT_EQ(lowBits(3), 7u);
    // A shift of a 64-bit value by 64 is undefined in C++, so the full width is checked on its
    // own.
    EXPECT_EQ(lowBits(64), ~std::uint64_t{0});
}

} // namespace
