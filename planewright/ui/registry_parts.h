// The dialog's registry and scan seams bound to the converted-aircraft
// registry and the aircraft discovery.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "planewright/discovery/aircraft_files.h"
#include "planewright/discovery/aircraft_scan.h"
#include "planewright/registry/converted_registry.h"
#include "planewright/ui/converter_host.h"
#include "planewright/ui/converter_parts.h"

namespace aerolane::planewright {

// Two adapters let the dialog work through its abstract parts while the data stays in the scan and
// the registry. The first owns its latest scan and lends out records from it; the second forwards
// to a registry it does not own and shows messages through the host. Scan must come before Find on
// the first. On the second, Append comes before FillLast or RemoveLast.
class ScannedAircraft final : public SimulatorAircraft {
public:
    explicit ScannedAircraft(AircraftFiles& files) : files_(files) {}

    AircraftListing Scan(bool internalMode,
                         const std::function<bool(std::string_view)>& isConverted) override;
    AircraftRecord* Find(std::string_view title) override;
    // Assigning an empty scan drops the records, so pointers obtained from Find end here as well.
    void Release() override { scan_ = AircraftScan{}; }

private:
    // Held by reference and read on each Scan, so the files object must outlive this one.
    AircraftFiles& files_;
    AircraftScan scan_;
};

// Most calls pass straight to the registry. The ones defined in the source file add something: a
// copied result, an error message, the tracking of the appended record, or the clearing of the
// changed mark.
class RegistryConvertedAircraft final : public ConvertedAircraft {
public:
    // The host shows the messages of Next free serial.
    RegistryConvertedAircraft(ConvertedRegistry& registry, ConverterHost& host)
        : registry_(registry), host_(host) {}

    bool Open() override { return registry_.Open(); }
    bool Load() override { return registry_.LoadConvertedList(); }
    void Release() override { registry_.ReleaseConvertedList(); }
    std::vector<std::string> Labels() override { return registry_.Labels(); }
    std::optional<ConvertedEntry> Find(std::string_view title) override;
    int NextFreeSerial(int classNumber) override;
    bool Append() override;
    void RemoveLast() override;
    void FillLast(const AircraftRecord& aircraft, int classNumber, int id,
                  AreaCode areaCode) override;
    void CountConversion(int classNumber, int slot) override {
        registry_.CountConversion(classNumber, slot);
    }
    void ShiftForInsert(int classNumber, int slot) override {
        registry_.ShiftForInsert(classNumber, slot);
    }
    void ForgetStation(int classNumber, int slot) override {
        registry_.ForgetStation(classNumber, slot);
    }
    void ShiftForRemoval(int classNumber, int slot) override {
        registry_.ShiftForRemoval(classNumber, slot);
    }
    void RemoveByTitle(std::string_view title) override { registry_.RemoveByTitle(title); }
    bool AssignArea(std::string_view title, AreaCode code) override {
        return registry_.AssignArea(title, code);
    }
    bool Changed() override { return registry_.Changed(); }
    void Save() override;
    void Reset() override { registry_.Reset(); }

private:
    // Neither the registry nor the host is owned; both must outlive this object.
    ConvertedRegistry& registry_;
    ConverterHost& host_;
    // Points into the registry between Append and the FillLast or RemoveLast that follows, and is
    // null otherwise. Finish that pair before any call that drops records, because the pointer
    // does not follow them.
    ConvertedRecord* appended_ = nullptr;
};

}  // namespace aerolane::planewright
