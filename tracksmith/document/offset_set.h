// A set of record offsets, for noticing a record reached a second time while
// one list is read. While the offsets only fall (as in every file the editor
// writes: a list's records lie back to front) none can repeat, and they are
// only noted; the first that does not fall moves them into an open
// addressing table over a power of two, where 0 marks a free place (never a
// record offset: records start at 280 or later).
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
        if (!hashed_) {
            if (offset < lowest_) {
                lowest_ = offset;
                falling_.push_back(offset);
                return true;
            }
            hashed_ = true;
            for (const std::uint32_t earlier : falling_) {
                InsertHashed(earlier);
            }
        }
        return InsertHashed(offset);
    }

    // Empties the set and keeps its storage for the next round.
    void Clear() {
        if (hashed_) {
            std::fill(table_.begin(), table_.end(), 0U);
        }
        size_ = 0;
        falling_.clear();
        lowest_ = UINT32_MAX;
        hashed_ = false;
    }

private:
    bool InsertHashed(std::uint32_t offset) {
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

    static std::size_t Hash(std::uint32_t value) {
        return static_cast<std::size_t>((value * 0x9E3779B97F4A7C15ULL) >> 32);
    }

    void Grow() {
        std::vector<std::uint32_t> old = std::move(table_);
        table_.assign(old.empty() ? 64 : old.size() * 2, 0);
        size_ = 0;
        for (const std::uint32_t value : old) {
            if (value != 0) {
                InsertHashed(value);
            }
        }
    }

    std::vector<std::uint32_t> falling_;  // in the order met, while they fall
    std::uint32_t lowest_ = UINT32_MAX;
    bool hashed_ = false;
    std::vector<std::uint32_t> table_;
    std::size_t size_ = 0;
};

}  // namespace aerolane::tracksmith
