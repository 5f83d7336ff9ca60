// The work behind the converter's dialog and its reset, as the dialog sees
// it: the simulator aircraft found by the scan, the converted-aircraft
// registry, and the steps that convert, remove and delete. The module binds
// them to discovery, the registry, the conversion and the texture code; each
// step reports its own failures to the user.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/area_code.h"
#include "planewright/core/aircraft_record.h"

namespace aerolane::planewright {

struct AircraftListing {
    bool complete = false;            // the folder search ran to its end
    std::vector<std::string> titles;  // what the simulator aircraft list shows
};

class SimulatorAircraft {
public:
    virtual ~SimulatorAircraft() = default;
    // Scans the aircraft folders afresh. Outside InternalMode aircraft the
    // predicate calls converted are not listed.
    virtual AircraftListing Scan(bool internalMode,
                                 const std::function<bool(std::string_view)>& isConverted) = 0;
    // The aircraft of this whole title, or null.
    virtual AircraftRecord* Find(std::string_view title) = 0;
    virtual void Release() = 0;
};

struct ConvertedEntry {
    int classNumber = 0;
    int slot = 0;
    int serial = 0;
    AreaCode areaCode = kNoAreaCode;
};

class ConvertedAircraft {
public:
    virtual ~ConvertedAircraft() = default;
    // Module start; false when the registry cannot be used.
    virtual bool Open() = 0;
    virtual bool Load() = 0;
    virtual void Release() = 0;
    // "%s - %s" (abbreviation, title) of each record, in list order.
    virtual std::vector<std::string> Labels() = 0;
    virtual std::optional<ConvertedEntry> Find(std::string_view title) = 0;
    // A serial of the class, or -1 once its message has been shown.
    virtual int NextFreeSerial(int classNumber) = 0;
    // A zeroed record at the end; false when none could be made.
    virtual bool Append() = 0;
    virtual void RemoveLast() = 0;
    // Fills the appended record of a conversion under `id` (slot and serial).
    virtual void FillLast(const AircraftRecord& aircraft, int classNumber, int id,
                          AreaCode areaCode) = 0;
    virtual void CountConversion(int classNumber, int slot) = 0;
    virtual void ShiftForInsert(int classNumber, int slot) = 0;
    virtual void ForgetStation(int classNumber, int slot) = 0;
    virtual void ShiftForRemoval(int classNumber, int slot) = 0;
    virtual void RemoveByTitle(std::string_view title) = 0;
    // True when a record of this title took the code (and changed is set).
    virtual bool AssignArea(std::string_view title, AreaCode code) = 0;
    virtual bool Changed() = 0;
    // Save all; changed is clear afterwards whatever the result.
    virtual void Save() = 0;
    virtual void Reset() = 0;
};

class ConversionWork {
public:
    virtual ~ConversionWork() = default;
    // Into `libraryName`, or the class library of the class when empty.
    virtual bool Convert(AircraftRecord& aircraft, int classNumber, int id,
                         const std::string& libraryName) = 0;
    virtual bool RemoveObject(int classNumber, int slot) = 0;
    virtual void DeleteTextures(int classNumber, int serial, const std::string& title) = 0;
    virtual void DeleteAllLibraries() = 0;
    virtual void DeleteAllTextures() = 0;
};

}  // namespace aerolane::planewright
