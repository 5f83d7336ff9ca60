// Records appearing in and leaving the host's record lists, frame by frame.
// The host cannot tell which list is whose, so it watches them all and names
// a record by its list and its key (the first u32 of the element: in the
// hub's object list, the object block's address). Elements are compared by
// key rather than by place, so records moving up after a removal, or a list
// whose array grew elsewhere, change nothing.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "simhost/core/record_lists.h"

namespace aerolane::simhost {

struct RecordChange {
    bool added;  // false: removed
    const void* list;
    std::uint32_t elementSize;
    std::uint32_t key;
    std::uint32_t index;  // added: its place now; removed: its place before
    std::uint32_t count;  // records in the list afterwards
};

class RecordWatch {
public:
    // What changed since the last call: per list in the order given,
    // removals first (in their old order), then additions (in list order).
    // A list that is no longer given has lost every record.
    std::vector<RecordChange> Update(const std::vector<RecordLists::ListKeys>& now);

private:
    struct Seen {
        std::uint32_t elementSize;
        std::vector<std::uint32_t> keys;
    };
    std::map<const void*, Seen> last_;
    std::vector<const void*> order_;  // lists of last_, in the order they came
};

}  // namespace aerolane::simhost
