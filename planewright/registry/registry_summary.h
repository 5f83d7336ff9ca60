// What the registry files of a simulator hold and whether they agree: the
// converted aircraft with serials, classes, slots and areas, the area index
// and the station files, for a command-line view of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "planewright/registry/area_index.h"
#include "planewright/registry/converted_record.h"
#include "planewright/registry/registry_storage.h"

namespace aerolane::planewright {

struct StationFileSummary {
    std::string name;  // as found in ORB\Common
    std::size_t size = 0;
    std::optional<std::size_t> record;  // index of the record it belongs to
    bool matches = false;               // holds that record's 24 bytes
};

struct RegistrySummary {
    bool registryPresent = false;
    std::size_t registrySize = 0;
    RegistryHeader header;
    std::vector<ConvertedRecord> records;

    bool areaIndexPresent = false;
    std::optional<std::vector<AreaGroup>> areaGroups;  // none when unreadable
    std::string areaIndexError;

    std::vector<StationFileSummary> stationFiles;  // by name

    // Disagreements between the files (empty when they agree), and facts
    // that are no fault, such as station files of earlier slots.
    std::vector<std::string> problems;
    std::vector<std::string> notes;
};

RegistrySummary SummarizeRegistry(RegistryStorage& storage);

std::string FormatRegistryText(const RegistrySummary& summary);
std::string FormatRegistryJson(const RegistrySummary& summary);

}  // namespace aerolane::planewright
