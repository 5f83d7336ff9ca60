/*
 * Carries out the dialog's requests on the results of the aircraft scan and on the
 * converted-aircraft registry. A scan is stored whole, and later title lookups search that stored
 * copy. Registry errors in finding a serial become a message box and -1. A new record is made in
 * two steps: Append remembers where it lies, then FillLast writes it or RemoveLast takes it away
 * again.
 */
#include "planewright/ui/registry_parts.h"

#include "planewright/ui/converter_texts.h"

namespace aerolane::planewright {

namespace {

constexpr const char* kClassFullText =
    "\n\n\n\nNo room for other aeroplanes in the selected class!";

}  // namespace

AircraftListing ScannedAircraft::Scan(bool internalMode,
                                      const std::function<bool(std::string_view)>& isConverted) {
    // Replaces the previous scan, so pointers that Find returned earlier must not be used after
    // this.
    scan_ = ScanAircraft(files_);
    // The titles are filtered but scan_ is not, so Find also reaches aircraft left out of the
    // list.
    return {scan_.complete, ListedTitles(scan_, internalMode, isConverted)};
}

// Returns the first record whose whole title matches. The pointer leads into scan_, so changes
// made through it stay there until the next Scan or Release.
AircraftRecord* ScannedAircraft::Find(std::string_view title) {
    for (DiscoveredAircraft& aircraft : scan_.aircraft) {
        if (aircraft.record.title == title) {
            return &aircraft.record;
        }
    }
    return nullptr;
}

std::optional<ConvertedEntry> RegistryConvertedAircraft::Find(std::string_view title) {
    const ConvertedRecord* record = registry_.FindByTitle(title);
    if (record == nullptr) {
        return std::nullopt;
    }
    // The caller gets a copy of the four values, which stays usable after the record is moved or
    // removed.
    return ConvertedEntry{static_cast<int>(record->classNumber), static_cast<int>(record->slot),
                          static_cast<int>(record->serial), record->areaCode};
}

int RegistryConvertedAircraft::NextFreeSerial(int classNumber) {
    const SerialResult result = registry_.NextFreeSerial(classNumber);
    switch (result.error) {
        case SerialError::kNone:
            return result.serial;
        case SerialError::kRegistryDamaged:
            host_.ShowMessage(kErrorTitleText, kRegistryScanFailedText, kMessageOk);
            break;
        case SerialError::kClassFull:
            host_.ShowMessage(kErrorTitleText, kClassFullText, kMessageOk);
            break;
    }
    // Both errors end here after their message, so a caller that gets -1 needs no message of its
    // own.
    return -1;
}

bool RegistryConvertedAircraft::Append() {
    appended_ = &registry_.Append();
    return true;
}

// The remembered pointer is dropped with the record, so a later FillLast does nothing.
void RegistryConvertedAircraft::RemoveLast() {
    registry_.RemoveLast();
    appended_ = nullptr;
}

void RegistryConvertedAircraft::FillLast(const AircraftRecord& aircraft, int classNumber, int id,
                                         AreaCode areaCode) {
    if (appended_ != nullptr) {
        *appended_ = MakeConvertedRecord(aircraft, classNumber, id, areaCode);
        // One Append allows one fill; a second FillLast finds null and leaves the registry as it
        // is.
        appended_ = nullptr;
    }
}

void RegistryConvertedAircraft::Save() {
    // A failed save is not told to the user; the next change saves again.
    registry_.SaveAll();
    registry_.ClearChanged();
}

}  // namespace aerolane::planewright
