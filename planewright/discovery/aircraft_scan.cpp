/*
 * Collects the aircraft variants of the simulator and answers questions about the list.
 * ScanAircraft hands each folder it finds to ScanFolder, which walks the numbered sections of the
 * configuration and appends one entry per titled variant, filled from the path helpers and the
 * flight-model reader. Entries stay in scan order, which FindAircraft and ListedTitles rely on for
 * their results.
 */
#include "planewright/discovery/aircraft_scan.h"

#include <algorithm>
#include <cstdio>

#include "common/private_profile.h"
#include "planewright/discovery/aircraft_config.h"
#include "planewright/discovery/flight_model.h"

namespace aerolane::planewright {
namespace {

std::string VariantSection(int n) {
    char section[32];
    std::snprintf(section, sizeof section, "fltsim.%d", n);
    return section;
}

AirValues AirValuesOf(AircraftFiles& files, const std::string& path) {
    // An unreadable file is no error: both values then stay kNoAirValue.
    const auto bytes = files.ReadFile(path);
    if (!bytes) {
        return {};
    }
    return ReadAirValues(AsByteSpan(bytes->data(), bytes->size()));
}

void ScanFolder(AircraftFiles& files, const std::string& folder, AircraftScan& scan) {
    // The folder can also be "." or "..", which the search reports as folders. A configuration
    // without a title in fltsim.0 adds nothing.
    const std::string configPath = "Aircraft\\" + folder + "\\aircraft.cfg";
    const PrivateProfile config =
        LoadPrivateProfile(configPath, [&](const std::string& p) { return files.ReadFile(p); });
    for (int n = 0;; ++n) {
        const std::string section = VariantSection(n);
        std::string title = config.GetString(section, "title", kAbsentValue, kTitleBufferSize);
        // An absent title ends the walk, while an empty one only skips its number. With section 1
        // empty-titled, fltsim.2 is still read; with section 1 absent, it is not.
        if (title == kAbsentValue) {
            return;
        }
        if (title.empty()) {
            continue;
        }
        // The entry is added before a model is looked for, so variants without one stay in the
        // list with hasModel false. The reference holds only until the next emplace_back, which
        // may move the entries.
        DiscoveredAircraft& found = scan.aircraft.emplace_back();
        found.configPath = configPath;
        found.variant = n;
        found.record.title = std::move(title);
        const std::string textureFolder =
            FolderPathOfValue(config, configPath, section, "texture", "texture.", "\\");
        const std::string modelConfig =
            FolderPathOfValue(config, configPath, section, "model", "model.", "\\model.cfg");
        // "sim" has no prefix, so the file lies beside aircraft.cfg: the value "b7" gives "b7.air"
        // there.
        const std::string airFile =
            FolderPathOfValue(config, configPath, section, "sim", "", ".air");
        const AirValues air = AirValuesOf(files, airFile);
        found.record.airA = air.a;
        found.record.airB = air.b;
        if (auto model = ModelPath(files, modelConfig)) {
            found.hasModel = true;
            found.record.modelPath = std::move(*model);
            found.record.textureFolder = textureFolder;
        }
    }
}

}  // namespace

AircraftScan ScanAircraft(AircraftFiles& files) {
    AircraftScan scan;
    const auto entries = files.Search(kAircraftSearch);
    if (!entries) {
        return scan;
    }
    for (const FolderEntry& entry : *entries) {
        if (entry.isFolder) {
            ScanFolder(files, entry.name, scan);
        }
    }
    // Reached even when no aircraft was found; only a failed search leaves complete false.
    scan.complete = true;
    return scan;
}

const DiscoveredAircraft* FindAircraft(const AircraftScan& scan, std::string_view title) {
    // The comparison is exact, case included. The pointer returned leads into scan.aircraft, so it
    // is good only while that vector lives and is not changed.
    const auto it =
        std::find_if(scan.aircraft.begin(), scan.aircraft.end(),
                     [&](const DiscoveredAircraft& a) { return a.record.title == title; });
    return it == scan.aircraft.end() ? nullptr : &*it;
}

std::vector<std::string> ListedTitles(const AircraftScan& scan, bool internalMode,
                                      const std::function<bool(std::string_view)>& isConverted) {
    std::vector<std::string> titles;
    for (const DiscoveredAircraft& aircraft : scan.aircraft) {
        // isConverted is asked only about aircraft with a model and outside internal mode. Equal
        // titles are each listed, though FindAircraft gives the first for all of them.
        if (aircraft.hasModel && (internalMode || !isConverted(aircraft.record.title))) {
            titles.push_back(aircraft.record.title);
        }
    }
    return titles;
}

}  // namespace aerolane::planewright
