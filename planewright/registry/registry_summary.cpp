/*
 * Gathers the registry, the area index and the station files through a RegistryStorage, compares
 * them and writes the result as text or JSON. SummarizeRegistry fills one RegistrySummary and then
 * runs four checks over it, which add sentences to its problems and notes. The checks use what was
 * gathered and do not go back to the storage, so the reading and the pairing of station files with
 * records must come first. The two formatters only read the finished summary. The files count as
 * agreeing when problems is empty, whatever the notes say.
 */
#include "planewright/registry/registry_summary.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "common/aircraft_class.h"
#include "common/ascii_case.h"

namespace aerolane::planewright {
namespace {

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string Abbreviation(std::uint32_t classNumber) {
    return classNumber < kClassCount
               ? std::string(AircraftClassAbbreviation(static_cast<int>(classNumber)))
               : std::string("??");
}

// The index counts from 0 and the printed number from 1, so index 0 reads as record 1, the
// numbering both formatters use for a station file's record.
std::string Describe(std::size_t index, const ConvertedRecord& record) {
    return "record " + std::to_string(index + 1) + " (\"" + record.title + "\")";
}

void CheckRegistryFile(RegistrySummary& s) {
    if (!s.registryPresent) {
        s.problems.push_back(std::string("no registry file ") + kRegistryPath);
        return;
    }
    // The sizes are unsigned, so without a full header the subtraction in the next branch would
    // wrap; this case is therefore tested first. A file of 442 bytes has 322 after the header: two
    // records of 156 and a rest of 10, reported as "10 of 156 bytes".
    if (s.registrySize < kRegistryHeaderSize) {
        s.problems.push_back("the registry header is cut short (" + std::to_string(s.registrySize) +
                             " of 120 bytes)");
    } else if ((s.registrySize - kRegistryHeaderSize) % kConvertedRecordSize != 0) {
        s.problems.push_back(
            "the last record is cut short (" +
            std::to_string((s.registrySize - kRegistryHeaderSize) % kConvertedRecordSize) +
            " of 156 bytes)");
    }
}

void CheckRecords(RegistrySummary& s) {
    std::map<std::uint32_t, std::vector<std::uint32_t>> slots;
    std::map<std::uint32_t, std::set<std::uint32_t>> serials;
    std::set<std::string> titles;
    for (std::size_t i = 0; i < s.records.size(); ++i) {
        const ConvertedRecord& r = s.records[i];
        // The comparison with the header below covers only classes under kClassCount, so a record
        // beyond them gets this one problem and is left out of the serial, slot and title checks.
        if (r.classNumber >= kClassCount) {
            s.problems.push_back(Describe(i, r) + " has class " + std::to_string(r.classNumber));
            continue;
        }
        // Serials must be unique within a class, not across classes. One out of range is not
        // entered in the set, so it is not reported as a repeat too.
        if (r.serial < 1 || r.serial > kMaxSerial) {
            s.problems.push_back(Describe(i, r) + " has serial " + std::to_string(r.serial));
        } else if (!serials[r.classNumber].insert(r.serial).second) {
            s.problems.push_back(Describe(i, r) + " repeats serial " + std::to_string(r.serial) +
                                 " of class " + std::to_string(r.classNumber));
        }
        slots[r.classNumber].push_back(r.slot);
        if (!titles.insert(r.title).second) {
            s.problems.push_back(Describe(i, r) + " repeats a title; only the first is found");
        }
    }
    for (std::uint32_t c = 0; c < kClassCount; ++c) {
        // operator[] makes an empty list for a class without records, so a header that counts
        // aircraft there is still caught.
        std::vector<std::uint32_t>& classSlots = slots[c];
        std::sort(classSlots.begin(), classSlots.end());
        const std::string name = "class " + std::to_string(c);
        if (s.header.count[c] != classSlots.size()) {
            s.problems.push_back(name + ": the header counts " + std::to_string(s.header.count[c]) +
                                 ", the list holds " + std::to_string(classSlots.size()));
        }
        // After sorting, position k must hold slot k + 1, which finds gaps and repeats alike:
        // slots 1, 2, 4 fail at k = 2 and slots 1, 1, 2 at k = 1. The break keeps it to one
        // message per class.
        for (std::size_t k = 0; k < classSlots.size(); ++k) {
            if (classSlots[k] != k + 1) {
                s.problems.push_back(name + ": slots are not 1 to " +
                                     std::to_string(classSlots.size()) + " without gaps");
                break;
            }
        }
        // The list is sorted, so back() is the largest slot in use. A higher value in the header
        // passes; only a lower one is a problem.
        if (!classSlots.empty() && s.header.highestSlot[c] < classSlots.back()) {
            s.problems.push_back(name + ": highest slot " +
                                 std::to_string(s.header.highestSlot[c]) + " is below slot " +
                                 std::to_string(classSlots.back()));
        }
    }
}

void CheckAreaIndex(RegistrySummary& s) {
    if (!s.areaIndexPresent) {
        s.problems.push_back(std::string("no area index ") + kAreaIndexPath);
        return;
    }
    if (!s.areaGroups) {
        s.problems.push_back("the area index is damaged: " + s.areaIndexError);
        return;
    }
    // Builds the index the records call for and parses it like the stored one, so that both sides
    // are compared as groups and not as bytes.
    const auto expected = ParseAreaIndex(BuildAreaIndex(s.records), nullptr);
    if (expected != s.areaGroups) {
        s.problems.push_back("the area index does not match the registry's records");
    }
}

// The station file of this path, or null.
StationFileSummary* FindStation(RegistrySummary& s, const std::string& path) {
    // Windows file names do not differ by letter case, and the names here are spelled as the
    // folder lists them, so case is ignored.
    for (StationFileSummary& station : s.stationFiles) {
        if (EqualsNoCase(path, std::string(kStationFolder) + station.name)) {
            return &station;
        }
    }
    return nullptr;
}

// Looks from both sides: first for records whose station file is missing or differs, then for
// station files that no record claimed.
void CheckStationFiles(RegistrySummary& s) {
    for (std::size_t i = 0; i < s.records.size(); ++i) {
        const std::string path = StationFilePath(s.records[i].classNumber, s.records[i].slot);
        const StationFileSummary* station = FindStation(s, path);
        // matches speaks only for the first record of a class and slot, so record == i keeps a
        // second record with the same pair from being reported on its account.
        if (station == nullptr) {
            s.problems.push_back(Describe(i, s.records[i]) + " has no station file " + path);
        } else if (station->record == i && !station->matches) {
            s.problems.push_back("station file " + station->name + " does not hold the values of " +
                                 Describe(i, s.records[i]));
        }
    }
    for (const StationFileSummary& station : s.stationFiles) {
        if (!station.record) {
            s.notes.push_back("station file " + station.name +
                              " belongs to no record (left by an earlier slot)");
        }
    }
}

}  // namespace

// A missing file leaves its present flag false and its lists empty, and the work goes on, so an
// incomplete folder still gets a report.
RegistrySummary SummarizeRegistry(RegistryStorage& storage) {
    RegistrySummary s;
    if (const auto bytes = storage.Read(kRegistryPath)) {
        s.registryPresent = true;
        s.registrySize = bytes->size();
        s.header = DecodeRegistryHeader(*bytes);
        s.records = DecodeConvertedRecords(*bytes);
    }
    if (const auto bytes = storage.Read(kAreaIndexPath)) {
        s.areaIndexPresent = true;
        s.areaGroups = ParseAreaIndex(*bytes, &s.areaIndexError);
    }
    std::vector<std::string> names = storage.ListFiles(kStationFolder);
    // A folder lists its names in no set order; sorting keeps the report the same from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (EndsWithNoCase(name, ".STA")) {
            s.stationFiles.push_back({name, 0, std::nullopt, false});
        }
    }
    // Each station file belongs to the first record of its class and slot.
    for (std::size_t i = 0; i < s.records.size(); ++i) {
        const std::string path = StationFilePath(s.records[i].classNumber, s.records[i].slot);
        StationFileSummary* station = FindStation(s, path);
        if (station == nullptr || station->record) {
            continue;
        }
        station->record = i;
        const auto bytes = storage.Read(std::string(kStationFolder) + station->name);
        const StationFileBytes expected = EncodeStationFile(s.records[i]);
        // An unreadable file shows as 0 bytes and as not matching. equal gets both ends of both
        // ranges and so compares lengths too: a file that is too short or too long differs.
        station->size = bytes ? bytes->size() : 0;
        station->matches =
            bytes && std::equal(bytes->begin(), bytes->end(), expected.begin(), expected.end());
    }
    // Files without a record were not read above; they are read here for their size alone.
    for (StationFileSummary& station : s.stationFiles) {
        if (!station.record) {
            const auto bytes = storage.Read(std::string(kStationFolder) + station.name);
            station.size = bytes ? bytes->size() : 0;
        }
    }
    CheckRegistryFile(s);
    CheckRecords(s);
    CheckAreaIndex(s);
    CheckStationFiles(s);
    return s;
}

std::string FormatRegistryText(const RegistrySummary& s) {
    std::ostringstream out;
    out << "Registry " << kRegistryPath << ": ";
    if (!s.registryPresent) {
        out << "missing\n";
    } else {
        out << s.records.size() << " aircraft (" << s.registrySize << " bytes)\n";
        out << "  class  count  highest slot\n";
        for (std::size_t c = 0; c < kClassCount; ++c) {
            // Classes with both counters zero are left out; one with count 0 and a highest slot
            // above 0 is still shown.
            if (s.header.count[c] != 0 || s.header.highestSlot[c] != 0) {
                char line[64];
                std::snprintf(line, sizeof line, "  %2zu %s  %5u  %12u\n", c,
                              Abbreviation(static_cast<std::uint32_t>(c)).c_str(),
                              s.header.count[c], s.header.highestSlot[c]);
                out << line;
            }
        }
        out << "  class  slot  serial  area     air A       air B       flags  title\n";
        for (const ConvertedRecord& r : s.records) {
            // The title is streamed after the buffer and not formatted into it, so a long title
            // cannot be cut off by the buffer's size.
            char line[128];
            std::snprintf(line, sizeof line, "  %2u %s  %4u  %6u  %3d/%-3d  %s  %s  %5u  ",
                          r.classNumber, Abbreviation(r.classNumber).c_str(), r.slot, r.serial,
                          AreaCodeRegion(r.areaCode), AreaCodeArea(r.areaCode), Hex(r.airA).c_str(),
                          Hex(r.airB).c_str(), r.flagsLow);
            out << line << r.title << "\n";
        }
    }
    out << "Area index " << kAreaIndexPath << ": ";
    if (!s.areaIndexPresent) {
        out << "missing\n";
    } else if (!s.areaGroups) {
        out << "damaged (" << s.areaIndexError << ")\n";
    } else {
        out << s.areaGroups->size() << " groups\n";
        for (const AreaGroup& g : *s.areaGroups) {
            out << "  area " << AreaCodeRegion(g.areaCode) << "/" << AreaCodeArea(g.areaCode)
                << " class " << g.classNumber << ": slots";
            for (const std::uint16_t slot : g.slots) {
                out << " " << slot;
            }
            out << "\n";
        }
    }
    out << "Station files: " << s.stationFiles.size() << "\n";
    for (const StationFileSummary& station : s.stationFiles) {
        out << "  " << station.name << "  " << station.size << " bytes  ";
        if (station.record) {
            out << "record " << *station.record + 1 << (station.matches ? "" : ", differs");
        } else {
            out << "no record";
        }
        out << "\n";
    }
    for (const std::string& note : s.notes) {
        out << "Note: " << note << "\n";
    }
    if (s.problems.empty()) {
        out << "Checks: the files agree\n";
    } else {
        for (const std::string& problem : s.problems) {
            out << "Problem: " << problem << "\n";
        }
    }
    return out.str();
}

std::string FormatRegistryJson(const RegistrySummary& s) {
    using nlohmann::json;
    json registry = {
        {"path", kRegistryPath}, {"present", s.registryPresent}, {"size", s.registrySize}};
    json classes = json::array();
    for (std::uint32_t c = 0; c < kClassCount; ++c) {
        if (s.header.count[c] != 0 || s.header.highestSlot[c] != 0) {
            classes.push_back({{"class", c},
                               {"abbreviation", Abbreviation(c)},
                               {"count", s.header.count[c]},
                               {"highestSlot", s.header.highestSlot[c]}});
        }
    }
    registry["classes"] = classes;
    json aircraft = json::array();
    for (const ConvertedRecord& r : s.records) {
        aircraft.push_back({{"class", r.classNumber},
                            {"abbreviation", Abbreviation(r.classNumber)},
                            {"slot", r.slot},
                            {"serial", r.serial},
                            {"areaCode", r.areaCode},
                            {"region", AreaCodeRegion(r.areaCode)},
                            {"area", AreaCodeArea(r.areaCode)},
                            {"airA", r.airA},
                            {"airB", r.airB},
                            {"flags", r.flagsLow},
                            {"title", r.title}});
    }
    registry["aircraft"] = aircraft;

    json areaIndex = {{"path", kAreaIndexPath}, {"present", s.areaIndexPresent}};
    // Readers can tell three cases apart: present is false for a missing index, error is set for a
    // damaged one, and groups is set for one that was parsed.
    if (s.areaGroups) {
        json groups = json::array();
        for (const AreaGroup& g : *s.areaGroups) {
            groups.push_back(
                {{"class", g.classNumber}, {"areaCode", g.areaCode}, {"slots", g.slots}});
        }
        areaIndex["groups"] = groups;
    } else if (s.areaIndexPresent) {
        areaIndex["error"] = s.areaIndexError;
    }

    json stations = json::array();
    for (const StationFileSummary& station : s.stationFiles) {
        // record counts from 1 as in the problem texts and is null for a file no record claimed,
        // whose matches stays false.
        stations.push_back({{"name", station.name},
                            {"size", station.size},
                            {"record", station.record ? json(*station.record + 1) : json(nullptr)},
                            {"matches", station.matches}});
    }
    const json root = {{"registry", registry},     {"areaIndex", areaIndex},
                       {"stationFiles", stations}, {"problems", s.problems},
                       {"notes", s.notes},         {"agree", s.problems.empty()}};
    // Titles are ANSI text; bytes that are no UTF-8 become U+FFFD.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace aerolane::planewright
