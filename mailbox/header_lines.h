#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// A message's header lines as loaded from the file, each trimmed at the right: one text for
// all of them and one end position per line, instead of a string per line. Their texts and
// positions together take at most byteLimit bytes: a header of a hundred megabytes is no
// reason to let the system kill the program, which allocations alone would not prevent.
class HeaderLines {
public:
    static constexpr std::size_t byteLimit = 64u << 20;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(const HeaderLines* lines, std::size_t index) : lines_(lines), index_(index) {}
        std::string_view operator*() const { return (*lines_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const HeaderLines* lines_ = nullptr;
        std::size_t index_ = 0;
    };

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // index below size().
    std::string_view operator[](std::size_t index) const {
        std::size_t start = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(text_).substr(start, ends_[index] - start);
    }
    std::string_view back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

    // Throws std::bad_alloc when the lines would take more than byteLimit bytes.
    void append(std::string_view line);
    // Gives back the room that growing left over.
    void shrinkToFit();

private:
    std::string text_;
    std::vector<std::uint32_t> ends_;
};
