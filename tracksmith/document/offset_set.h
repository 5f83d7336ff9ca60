// A set of record offsets, for noticing a record reached a second time while
// one list is read. Open addressing over a power-of-two table; 0 marks a free place,
// which is never a record offset (records start at 280 or later).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace aerolane::tracksmith {

class OffsetSet {
public:
    // False when `offset` (nonzero) was already in the set.
    bool Insert(std::uint32_t offset) {
        if ((size_ + 1) * 2 > table_.size()) {
            Grow();
        }
        const std::size_t mask = table_.size() - 1;
        for (std::size_t i = Hash(offset) & mask;; i = (i + 1) & mask) {
            if (table_[i] == offset) {
                return false;
            }
            if (table_[i] == 0) {
                table_[i] = offset;
                ++size_;
                return true;
            }
        }
    }

    // Empties the set and keeps its table for the next round.
    void Clear() {
        std::fill(table_.begin(), table_.end(), 0U);
        size_ = 0;
    }

private:
    static std::size_t Hash(std::uint32_t value) {
        return static_cast<std::size_t>((value * 0x9E3779B97F4A7C15ULL) >> 32);
    }

    void Grow() {
        std::vector<std::uint32_t> old = std::move(table_);
        table_.assign(old.empty() ? 64 : old.size() * 2, 0);
        size_ = 0;
        for (const std::uint32_t value : old) {
            if (value != 0) {
                Insert(value);
            }
        }
    }

    std::vector<std::uint32_t> table_;
    std::size_t size_ = 0;
};

}  // namespace aerolane::tracksmith
