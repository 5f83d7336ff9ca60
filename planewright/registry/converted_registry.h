// The converted-aircraft registry: the per-class header kept for the life of
// the module, the converted list kept while the converter dialog is open, and
// the files written from them (registry, station files, area index).
//
// Numbering, as Install and Remove use it: a new conversion takes
// NextFreeSerial of its class as serial and slot; once its object is in the
// class library, ShiftForInsert(class, slot) runs before the record is
// appended (or, with the record appended zeroed beforehand, before it is
// filled: a zeroed record has slot 0 and is never shifted). Removal runs
// ShiftForRemoval after the object has left the library. So the slots of a
// class of n aircraft stay 1..n, and serials keep their value until their
// aircraft is removed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/area_code.h"
#include "planewright/registry/converted_record.h"
#include "planewright/registry/registry_storage.h"

namespace aerolane::planewright {

enum class SerialError {
    kNone,
    kRegistryDamaged,  // some record's serial lies outside 1-255
    kClassFull,        // 255 serials of the class are taken
};

struct SerialResult {
    int serial = -1;  // 1-255 when error is kNone
    SerialError error = SerialError::kNone;

    bool Ok() const { return error == SerialError::kNone; }
};

enum class SaveStatus {
    kSaved,
    kRegistryFailed,   // nothing written; the old files stay
    kAreaIndexFailed,  // registry and station files written, the old index stays
};

class ConvertedRegistry {
public:
    explicit ConvertedRegistry(RegistryStorage& storage) : storage_(storage) {}

    // Open registry (module start): the header from the registry file, which
    // is created with a zero header when absent. Returns Usable().
    bool Open();
    // False only when the registry file neither exists nor can be created.
    bool Usable() const { return usable_; }
    const RegistryHeader& Header() const { return header_; }

    // Load converted list: every record of the registry file, in file order,
    // replacing the list. False when the file cannot be read.
    bool LoadConvertedList();
    // The dialog has closed: the list is dropped (the header stays).
    void ReleaseConvertedList() { records_.clear(); }

    const std::vector<ConvertedRecord>& Records() const { return records_; }
    // "%s - %s" for each record, in list order.
    std::vector<std::string> Labels() const;

    // The first record whose whole title equals `title`.
    ConvertedRecord* FindByTitle(std::string_view title);
    // Appends a zeroed record; the reference holds until the list changes.
    ConvertedRecord& Append();
    // Removes the first record with this title; false when there is none.
    bool RemoveByTitle(std::string_view title);
    // Removes the last record (a conversion that failed after Append).
    void RemoveLast();

    // count[class] + 1, highest slot raised to `slot`; marks changed.
    void CountConversion(int classNumber, int slot);
    // Deletes the station file of (class, slot), count[class] - 1 (not below
    // 0); marks changed.
    void ForgetStation(int classNumber, int slot);
    SerialResult NextFreeSerial(int classNumber) const;
    // Records of the class with slot >= `slot` move up by one.
    void ShiftForInsert(int classNumber, int slot);
    // Records of the class with slot > `slot` move down by one.
    void ShiftForRemoval(int classNumber, int slot);
    // Assign: the first record of this title gets the code; marks changed
    // when found.
    bool AssignArea(std::string_view title, AreaCode code);

    bool Changed() const { return changed_; }
    void MarkChanged() { changed_ = true; }
    // The dialog's end clears changed after Save all, saved or not.
    void ClearChanged() { changed_ = false; }

    // Save all: the registry file, then every record's station file (one
    // that cannot be written is skipped), then the area index. Each file is
    // replaced through a temporary file, so a failure never leaves a
    // half-written one. Clears changed on success.
    SaveStatus SaveAll();
    // What the dialog's Done does: Save all when something changed, nothing
    // otherwise (nullopt).
    std::optional<SaveStatus> SaveIfChanged();

    // Reset registry: zero header, a registry file of 120 zero bytes, an area
    // index of just the end group, and no "*.STA" file in ORB\Common.
    // Failures are ignored.
    void Reset();

private:
    RegistryStorage& storage_;
    RegistryHeader header_;
    std::vector<ConvertedRecord> records_;
    bool usable_ = false;
    bool changed_ = false;
};

}  // namespace aerolane::planewright
