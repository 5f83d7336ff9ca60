/*
 * Widens a selection into a hint's object, keeping whichever alternative the target holds.
 */
#include "tracksmith/document/update_hints.h"

namespace aerolane::tracksmith {

HintObject ToHintObject(const SelectionTarget& target) {
    return std::visit([](const auto& value) -> HintObject { return value; }, target);
}

}  // namespace aerolane::tracksmith
