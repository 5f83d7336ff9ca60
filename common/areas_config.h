// The Areas configuration ("Areas.CFG"): airline regions and their areas, the
// source of the editor's airline list and the converter's area list.
//
//   [Region1]            regions count from 1 without gaps; reading stops at
//   Name=Europe          the first region whose Name is missing or empty
//   Area1=Lufthansa      areas count from 1; a region's list ends at the
//   Area2=...            first missing or empty Area%d
//
// Values are read as into 64-byte buffers (63 characters at most). Area a of
// region r has the AreaCode 256 * r + a, so at most 255 regions and 255 areas
// per region are read: any further one would produce another's code.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/area_code.h"
#include "common/profile_source.h"

namespace aerolane {

// Relative to the current directory (the target simulator's ORB\Common).
inline constexpr const char* kAreasConfigPath = ".\\Areas.CFG";
inline constexpr std::size_t kAreasValueBufferSize = 64;

struct AreaEntry {
    std::string name;
    AreaCode code = kNoAreaCode;

    friend bool operator==(const AreaEntry&, const AreaEntry&) = default;
};

struct AreaRegion {
    int number = 0;  // 1, 2, ...
    std::string name;
    std::vector<AreaEntry> areas;

    friend bool operator==(const AreaRegion&, const AreaRegion&) = default;
};

std::vector<AreaRegion> ReadAreasConfig(const ProfileSource& profile);

// Every area of every region, in reading order.
std::vector<AreaEntry> AllAreas(const std::vector<AreaRegion>& regions);

}  // namespace aerolane
