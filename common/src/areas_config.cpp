/*
 * Probes numbered sections and keys upwards from 1 and takes the first empty answer as the end, so
 * the profile is never asked how many entries it has.
 */
#include "common/areas_config.h"

#include <utility>

namespace aerolane {

std::vector<AreaRegion> ReadAreasConfig(const ProfileSource& profile) {
    std::vector<AreaRegion> regions;
    for (int r = 1; r <= kMaxAreaPart; ++r) {
        const std::string section = "Region" + std::to_string(r);
        AreaRegion region;
        region.number = r;
        region.name = profile.GetString(section, "Name", "", kAreasValueBufferSize);
        // An unnamed region also hides those after it: without a Name in Region2, Region3 is never
        // read.
        if (region.name.empty()) {
            break;
        }
        // Area 2 of region 3, for example, gets the code 3 * 256 + 2 = 770.
        for (int a = 1; a <= kMaxAreaPart; ++a) {
            std::string name =
                profile.GetString(section, "Area" + std::to_string(a), "", kAreasValueBufferSize);
            if (name.empty()) {
                break;
            }
            // The loop bounds keep both parts within a byte.
            region.areas.push_back(AreaEntry{std::move(name), static_cast<AreaCode>(r * 256 + a)});
        }
        // A named region without areas is kept with an empty list.
        regions.push_back(std::move(region));
    }
    return regions;
}

std::vector<AreaEntry> AllAreas(const std::vector<AreaRegion>& regions) {
    std::vector<AreaEntry> all;
    for (const AreaRegion& region : regions) {
        all.insert(all.end(), region.areas.begin(), region.areas.end());
    }
    return all;
}

}  // namespace aerolane
