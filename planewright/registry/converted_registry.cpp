/*
 * Keeps the per-class header and the list of converted aircraft in memory and writes both out as
 * the registry, the station files and the area index. Open takes only the header from the file and
 * LoadConvertedList only the records, while SaveAll rewrites the file from the two together.
 * Counting, forgetting a station and assigning an area mark the registry changed, which
 * SaveIfChanged tests. Appending, removing and shifting records do not, so they need one of those
 * calls or MarkChanged beside them.
 */
#include "planewright/registry/converted_registry.h"

#include <algorithm>
#include <array>

#include "common/aircraft_class.h"
#include "common/ascii_case.h"
#include "planewright/registry/area_index.h"

namespace aerolane::planewright {
namespace {

// What the search for "*.STA" finds.
bool IsStationFileName(std::string_view name) {
    return EndsWithNoCase(name, ".STA");
}

}  // namespace

bool ConvertedRegistry::Open() {
    header_ = {};
    if (const auto bytes = storage_.Read(kRegistryPath)) {
        header_ = DecodeRegistryHeader(*bytes);
        // Any file that can be read is usable, even one shorter than the header, since missing
        // bytes decode as zero.
        usable_ = true;
        return usable_;
    }
    // A registry that is there but cannot be read stays as it is: begun
    // anew it would lose every converted aircraft.
    constexpr std::string_view kRegistryName = "Aircraft.REG";
    for (const std::string& name : storage_.ListFiles(kStationFolder)) {
        // Equal length plus a matching ending amounts to a whole-name comparison without regard to
        // case, so a longer name with the same ending does not count.
        if (name.size() == kRegistryName.size() && EndsWithNoCase(name, kRegistryName)) {
            usable_ = false;
            return usable_;
        }
    }
    const RegistryHeaderBytes zero = EncodeRegistryHeader({});
    usable_ = storage_.Replace(kRegistryPath, zero);
    return usable_;
}

bool ConvertedRegistry::LoadConvertedList() {
    // Cleared before the read, so a failed load leaves an empty list and not the previous one.
    records_.clear();
    const auto bytes = storage_.Read(kRegistryPath);
    if (!bytes) {
        return false;
    }
    records_ = DecodeConvertedRecords(*bytes);
    return true;
}

std::vector<std::string> ConvertedRegistry::Labels() const {
    std::vector<std::string> labels;
    labels.reserve(records_.size());
    for (const ConvertedRecord& record : records_) {
        labels.push_back(ConvertedLabel(record));
    }
    return labels;
}

// The pointer leads into the list itself and is lost once records are added or removed.
ConvertedRecord* ConvertedRegistry::FindByTitle(std::string_view title) {
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [&](const ConvertedRecord& r) { return r.title == title; });
    return it == records_.end() ? nullptr : &*it;
}

ConvertedRecord& ConvertedRegistry::Append() {
    return records_.emplace_back();
}

bool ConvertedRegistry::RemoveByTitle(std::string_view title) {
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [&](const ConvertedRecord& r) { return r.title == title; });
    if (it == records_.end()) {
        return false;
    }
    records_.erase(it);
    return true;
}

void ConvertedRegistry::RemoveLast() {
    if (!records_.empty()) {
        records_.pop_back();
    }
}

void ConvertedRegistry::CountConversion(int classNumber, int slot) {
    if (IsAircraftClass(classNumber)) {
        const auto c = static_cast<std::size_t>(classNumber);
        ++header_.count[c];
        // A negative slot counts as 0; cast directly, -1 would become 4294967295 and stay the
        // highest slot for good.
        header_.highestSlot[c] =
            std::max(header_.highestSlot[c], static_cast<std::uint32_t>(std::max(slot, 0)));
    }
    changed_ = true;
}

void ConvertedRegistry::ForgetStation(int classNumber, int slot) {
    storage_.Delete(
        StationFilePath(static_cast<std::uint32_t>(classNumber), static_cast<std::uint32_t>(slot)));
    if (IsAircraftClass(classNumber)) {
        std::uint32_t& count = header_.count[static_cast<std::size_t>(classNumber)];
        // The count is unsigned, so lowering it from 0 would wrap to a huge number.
        if (count > 0) {
            --count;
        }
    }
    changed_ = true;
}

SerialResult ConvertedRegistry::NextFreeSerial(int classNumber) const {
    // Indexed by serial directly, with entry 0 unused.
    std::array<bool, kMaxSerial + 1> taken{};
    for (const ConvertedRecord& record : records_) {
        // Checked for records of every class, before the serial is used as an index. A record
        // fresh from Append has serial 0 and would fail here, so the serial has to be found before
        // appending.
        if (record.serial < 1 || record.serial > kMaxSerial) {
            return {-1, SerialError::kRegistryDamaged};
        }
        if (record.classNumber == static_cast<std::uint32_t>(classNumber)) {
            taken[record.serial] = true;
        }
    }
    // The lowest gap wins: with serials 1, 2 and 4 taken the result is 3, so serials of removed
    // aircraft are used again.
    for (int serial = 1; serial <= kMaxSerial; ++serial) {
        if (!taken[static_cast<std::size_t>(serial)]) {
            return {serial, SerialError::kNone};
        }
    }
    return {-1, SerialError::kClassFull};
}

// Inserting at 2 turns slots 1, 2, 3 into 1, 3, 4 and leaves 2 free for the new record. Both sides
// are compared as 64-bit values because the stored slot is unsigned and the argument signed.
void ConvertedRegistry::ShiftForInsert(int classNumber, int slot) {
    for (ConvertedRecord& record : records_) {
        if (record.classNumber == static_cast<std::uint32_t>(classNumber) &&
            static_cast<std::int64_t>(record.slot) >= slot) {
            ++record.slot;
        }
    }
}

// After slot 2 is removed, slots 3 and 4 become 2 and 3. A record at the given slot itself does
// not move.
void ConvertedRegistry::ShiftForRemoval(int classNumber, int slot) {
    for (ConvertedRecord& record : records_) {
        if (record.classNumber == static_cast<std::uint32_t>(classNumber) &&
            static_cast<std::int64_t>(record.slot) > slot) {
            --record.slot;
        }
    }
}

bool ConvertedRegistry::AssignArea(std::string_view title, AreaCode code) {
    ConvertedRecord* record = FindByTitle(title);
    if (record == nullptr) {
        return false;
    }
    record->areaCode = code;
    changed_ = true;
    return true;
}

// The list must be loaded when this runs, because the registry file is replaced by exactly what is
// in memory. If the registry or the index fails, the changed mark stays set and a later
// SaveIfChanged tries again.
SaveStatus ConvertedRegistry::SaveAll() {
    if (!storage_.Replace(kRegistryPath, EncodeRegistryFile(header_, records_))) {
        return SaveStatus::kRegistryFailed;
    }
    // All station files are rewritten, since a shift may have moved any record to another slot and
    // so to another path.
    for (const ConvertedRecord& record : records_) {
        storage_.Replace(StationFilePath(record.classNumber, record.slot),
                         EncodeStationFile(record));
    }
    if (!storage_.Replace(kAreaIndexPath, BuildAreaIndex(records_))) {
        return SaveStatus::kAreaIndexFailed;
    }
    changed_ = false;
    return SaveStatus::kSaved;
}

std::optional<SaveStatus> ConvertedRegistry::SaveIfChanged() {
    if (!changed_) {
        return std::nullopt;
    }
    return SaveAll();
}

void ConvertedRegistry::Reset() {
    header_ = {};
    records_.clear();
    storage_.Replace(kRegistryPath, EncodeRegistryHeader(header_));
    storage_.Replace(kAreaIndexPath, BuildAreaIndex({}));
    for (const std::string& name : storage_.ListFiles(kStationFolder)) {
        if (IsStationFileName(name)) {
            // The listing gives bare file names, so the folder is put back in front.
            storage_.Delete(std::string(kStationFolder) + name);
        }
    }
}

}  // namespace aerolane::planewright
