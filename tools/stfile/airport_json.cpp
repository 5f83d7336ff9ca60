/*
 * Builds the JSON for an airport document from its header, the outcome of reading it and its
 * linked lists of objects. Text from the file is converted to UTF-8 on the way, and keys keep the
 * order in which they are set. Two more functions look at the read result alone and give the
 * message and the exit code for a file that was not opened.
 */
#include "tools/stfile/airport_json.h"

#include <cstring>

#include "common/byte_order.h"
#include "tools/stfile/subcommands.h"
#include "tracksmith/dialogs/forms/ansi_text.h"
#include "tracksmith/document/title_case.h"

namespace aerolane::stfile {

namespace {

using tracksmith::CTracksmithDoc;
using tracksmith::ObjectKind;
using tracksmith::TrafficObject;

const char* KindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::kApproach:
            return "approach";
        case ObjectKind::kTakeoff:
            return "takeoff";
        case ObjectKind::kGround:
            return "ground";
        case ObjectKind::kStatic:
            return "static";
    }
    // Reached only by a value outside the cases above. As the switch has no default, compilers can
    // warn when a new kind is not handled.
    return "unknown";
}

// The first_block value is the little-endian word at the start of the object's data, or 0 when the
// data is too short to hold one.
nlohmann::ordered_json ObjectToJson(const TrafficObject& object) {
    const auto data = object.Data();
    return {
        {"ordinal", object.Ordinal()},
        {"class_word", object.ClassWord()},
        {"area_code", object.AreaCode()},
        {"cog_height", object.CogHeight()},
        {"pitch", object.Pitch()},
        {"data_size", object.DataSize()},
        {"first_block", LoadLE<std::uint16_t>(data, 0).value_or(0)},
    };
}

}  // namespace

nlohmann::ordered_json AirportToJson(const CTracksmithDoc& doc,
                                     const tracksmith::ReadResult& result) {
    const AirportHeader& header = doc.Header();
    nlohmann::ordered_json json;
    // The id comes from the file name: UTF-8 as Linux names are, else
    // single bytes like the name field.
    const std::string& icao = doc.IcaoId();
    // The JSON library by default throws on printing a string that is not valid UTF-8, so other
    // ids are converted from single bytes.
    json["icao"] = tracksmith::IsValidUtf8(icao) ? icao : tracksmith::AnsiToUtf8(icao);
    // The name may fill its field without a NUL, so the search for its end is bounded by the field
    // size.
    json["name"] = tracksmith::AnsiToUtf8(
        std::string_view(header.name, strnlen(header.name, sizeof header.name)));
    json["latitude"] = header.latitude;
    json["longitude"] = header.longitude;
    json["flags"] = header.flags;
    json["channel_delay"] = header.channelDelay;
    json["slots"] = header.runwaySlots;
    json["counts"] = header.counts;
    json["generated_count"] = doc.GeneratedCount();
    json["manual_count"] = doc.ManualCount();
    json["damaged"] = result.damaged;
    // The damage key exists only for a damaged file, so readers should test damaged first.
    if (result.damaged) {
        json["damage"] = result.firstDamage;
    }
    json["lists"] = nlohmann::ordered_json::array();
    for (int list = 0; list < kListCount; ++list) {
        const TrafficObject* head = doc.ListHead(list);
        // Empty lists are left out, so a list's place in the array is not its number; that is why
        // each entry carries its index.
        if (head == nullptr) {
            continue;
        }
        // Two neighbouring lists share one runway slot: lists 6 and 7 both belong to slot 3.
        const std::uint16_t slot = header.runwaySlots[list / 2];
        nlohmann::ordered_json objects = nlohmann::ordered_json::array();
        for (const TrafficObject* o = head; o != nullptr; o = o->Next()) {
            objects.push_back(ObjectToJson(*o));
        }
        json["lists"].push_back({
            {"index", list},
            {"kind", KindName(tracksmith::ObjectKindOf(slot, static_cast<std::uint16_t>(list)))},
            {"name", tracksmith::FormatListName(slot, static_cast<std::uint16_t>(list))},
            {"objects", std::move(objects)},
        });
    }
    return json;
}

// Memory and read errors are tested before emptiness, as they can also leave the result without
// objects and would then be reported as an empty file. Damage alone is no reason: a damaged file
// with at least one object counts as opened and gives an empty string.
std::string NotAnAirportReason(const tracksmith::ReadResult& result) {
    if (result.outOfMemory) {
        return "out of memory after " + std::to_string(result.objectsRead) +
               " objects; the file was not read whole";
    }
    if (result.ioError) {
        return "cannot read the file: " + result.ioMessage;
    }
    if (result.Empty()) {
        return result.damaged ? "no object could be read (" + result.firstDamage + ")"
                              : "the file holds no objects";
    }
    return {};
}

// Meant for results where NotAnAirportReason has something to say; for an opened file it would
// still return kExitNotAirport.
int NotOpenedExitCode(const tracksmith::ReadResult& result) {
    return result.outOfMemory ? kExitFailure : kExitNotAirport;
}

}  // namespace aerolane::stfile
