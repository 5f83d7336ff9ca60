/*
 * Turns two snapshots of the record lists into a list of changes. Update compares each given list
 * with the keys kept from the last call, using Unmatched once in each direction, then reports
 * lists that have gone. last_ and order_ are read throughout and replaced together at the end, so
 * the next call compares against this one.
 */
#include "simhost/core/record_watch.h"

#include <algorithm>

namespace aerolane::simhost {
namespace {

// Positions in `from` of keys that `other` holds fewer times (each key
// matched once per occurrence, the earliest occurrences first).
std::vector<std::uint32_t> Unmatched(const std::vector<std::uint32_t>& from,
                                     const std::vector<std::uint32_t>& other) {
    std::map<std::uint32_t, std::size_t> available;
    for (const std::uint32_t key : other) {
        ++available[key];
    }
    std::vector<std::uint32_t> positions;
    for (std::size_t i = 0; i < from.size(); ++i) {
        auto it = available.find(from[i]);
        if (it != available.end() && it->second > 0) {
            // Each match uses up one occurrence: from {5, 5, 7} against {5} gives positions 1 and
            // 2.
            --it->second;
        } else {
            positions.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return positions;
}

}  // namespace

std::vector<RecordChange> RecordWatch::Update(const std::vector<RecordLists::ListKeys>& now) {
    std::vector<RecordChange> changes;
    std::map<const void*, Seen> next;
    std::vector<const void*> nextOrder;
    static const std::vector<std::uint32_t> kNone;
    for (const RecordLists::ListKeys& list : now) {
        auto before = last_.find(list.list);
        const std::vector<std::uint32_t>& old = before != last_.end() ? before->second.keys : kNone;
        const auto count = static_cast<std::uint32_t>(list.keys.size());
        // Most lists change in few frames: a plain comparison tells.
        if (old != list.keys) {
            for (const std::uint32_t i : Unmatched(old, list.keys)) {
                changes.push_back({false, list.list, list.elementSize, old[i], i, count});
            }
            for (const std::uint32_t i : Unmatched(list.keys, old)) {
                changes.push_back({true, list.list, list.elementSize, list.keys[i], i, count});
            }
        }
        next[list.list] = Seen{list.elementSize, list.keys};
        nextOrder.push_back(list.list);
    }
    // Walks order_ because last_ is sorted by address, which would make the report order vary.
    for (const void* list : order_) {
        if (next.count(list) != 0) {
            continue;
        }
        const Seen& seen = last_.at(list);
        for (std::size_t i = 0; i < seen.keys.size(); ++i) {
            changes.push_back(
                {false, list, seen.elementSize, seen.keys[i], static_cast<std::uint32_t>(i), 0});
        }
    }
    last_ = std::move(next);
    order_ = std::move(nextOrder);
    return changes;
}

}  // namespace aerolane::simhost
