/*
 * Formats a byte count for display, rounding up so that a part that is not empty never shows as
 * zero.
 */
#include "mime/part_size.h"

namespace {

constexpr std::int64_t kib = 1024;
constexpr std::int64_t mib = kib * kib;

std::int64_t roundedUp(std::int64_t value, std::int64_t unit) {
    return value / unit + (value % unit != 0 ? 1 : 0);
}

} // namespace

std::string PartSize::text(std::int64_t bytes) {
    if (bytes < 0) {
        bytes = 0;
    }
    if (bytes < kib) {
        return std::to_string(bytes) + " B";
    }
    // Rounding up can reach the next unit: 1,048,575 bytes give "1024 KB", and one byte more gives
    // "1.0 MB".
    if (bytes < mib) {
        return std::to_string(roundedUp(bytes, kib)) + " KB";
    }
    // Tenths of a MiB, rounded up, without overflowing for any size.
    const std::int64_t tenths = bytes / mib * 10 + roundedUp(bytes % mib * 10, mib);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}
