/*
 * Builds the area index as one byte buffer and parses such a buffer back into groups. Each group
 * is a class number, an area code and a slot count, followed by that many slots, all little-endian
 * u16. Building walks the groups from the front for each record and inserts in place, so the
 * buffer is a complete, sorted index after every record.
 */
#include "planewright/registry/area_index.h"

namespace aerolane::planewright {
namespace {

// The area code fills the high half, so it decides the order before the class does: area 2 with
// class 3 gives 131075, above area 1 with class 65535, which gives 131071.
std::uint32_t GroupKey(std::uint16_t classNumber, std::uint16_t areaCode) {
    return static_cast<std::uint32_t>(areaCode) * 65536U + classNumber;
}

void InsertU16(std::vector<std::uint8_t>& buffer, std::size_t offset, std::uint16_t value) {
    std::uint8_t bytes[2];
    StoreLEUnchecked(bytes, value);
    buffer.insert(buffer.begin() + static_cast<std::ptrdiff_t>(offset), bytes, bytes + 2);
}

}  // namespace

std::vector<std::uint8_t> BuildAreaIndex(const std::vector<ConvertedRecord>& records) {
    std::vector<std::uint8_t> buffer;
    // A record adds at most 8 bytes, a 6-byte group header and a 2-byte slot; the spare 8 cover
    // the end group.
    buffer.reserve(8 * records.size() + 8);
    AppendLE(buffer, kAreaIndexEndMark);
    AppendLE(buffer, kAreaIndexEndMark);
    AppendLE(buffer, std::uint16_t{0});

    for (const ConvertedRecord& record : records) {
        const auto classNumber = static_cast<std::uint16_t>(record.classNumber);
        const auto slot = static_cast<std::uint16_t>(record.slot);
        const std::uint32_t key = GroupKey(classNumber, record.areaCode);
        // Every group in the buffer is whole, so its fields can be read
        // unchecked; the walk always stops at the end group at the latest.
        std::size_t at = 0;
        for (;;) {
            const std::uint8_t* group = buffer.data() + at;
            const auto groupClass = LoadLEUnchecked<std::uint16_t>(group);
            const auto groupArea = LoadLEUnchecked<std::uint16_t>(group + 2);
            const auto groupCount = LoadLEUnchecked<std::uint16_t>(group + 4);
            const std::uint32_t groupKey = GroupKey(groupClass, groupArea);
            // The end group is recognised by its position as the last header in the buffer, not by
            // its values.
            const bool isEnd = at + kAreaGroupHeaderSize == buffer.size();
            if (!isEnd && groupKey == key) {
                // The new slot goes behind the group's present ones, which keeps list order. The
                // count is then written through a fresh data pointer, as an insertion may move the
                // buffer.
                InsertU16(buffer, at + kAreaGroupHeaderSize + kAreaSlotSize * groupCount, slot);
                StoreLEUnchecked(buffer.data() + at + 4,
                                 static_cast<std::uint16_t>(groupCount + 1));
                break;
            }
            if (isEnd || groupKey > key) {
                // The four values go in backwards at the same offset, each pushing the earlier
                // ones along, so they end up as class, area, count 1, slot.
                InsertU16(buffer, at, slot);
                InsertU16(buffer, at, 1);
                InsertU16(buffer, at, record.areaCode);
                InsertU16(buffer, at, classNumber);
                break;
            }
            at += kAreaGroupHeaderSize + kAreaSlotSize * groupCount;
        }
    }
    return buffer;
}

std::optional<std::vector<AreaGroup>> ParseAreaIndex(ByteSpan bytes, std::string* error) {
    const auto fail = [&](std::string why) -> std::optional<std::vector<AreaGroup>> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    std::vector<AreaGroup> groups;
    ByteReader reader(bytes);
    for (;;) {
        const std::size_t at = reader.Position();
        AreaGroup group;
        std::uint16_t count = 0;
        if (!reader.Read(group.classNumber) || !reader.Read(group.areaCode) ||
            !reader.Read(count)) {
            return fail("no end group (the group at byte " + std::to_string(at) +
                        " runs past the end)");
        }
        // The count must be zero too: a group with both end marks but with slots is read as an
        // ordinary group.
        if (group.classNumber == kAreaIndexEndMark && group.areaCode == kAreaIndexEndMark &&
            count == 0) {
            break;
        }
        group.slots.resize(count);
        for (std::uint16_t& slot : group.slots) {
            if (!reader.Read(slot)) {
                return fail("the slots of the group at byte " + std::to_string(at) +
                            " run past the end");
            }
        }
        groups.push_back(std::move(group));
    }
    if (reader.Remaining() != 0) {
        return fail(std::to_string(reader.Remaining()) + " bytes after the end group");
    }
    return groups;
}

}  // namespace aerolane::planewright
