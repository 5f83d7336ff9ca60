/*
 * Changes the speed or height of one track between two of its step blocks and saves the file under
 * its own name. The arguments pass through a chain of checks: usage errors are thrown, other
 * refusals go to stderr with an exit code, and each ends the command before the save. The change
 * itself is made by the editor's segment command, with a callback filling the form in place of a
 * dialog. Only after a successful save are the two points and the time between them printed.
 */
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "tools/stfile/airport_json.h"
#include "tools/stfile/subcommands.h"
#include "tracksmith/document/object_kind.h"
#include "tracksmith/views/map_layout.h"
#include "tracksmith/views/segment_command.h"
#include "tracksmith/views/segment_points_at.h"

namespace aerolane::stfile {

namespace {

using tracksmith::SegmentPoint;

struct SegmentArguments {
    std::string file;
    std::string object;  // LIST:N
    // Signed, so that a negative index can be refused with a message before it is cast to
    // std::size_t, where -1 would become a huge index.
    long long from = 0;
    long long to = 0;
    std::optional<double> speed;   // knots
    std::optional<double> height;  // feet
    bool speedTarget = false;
    bool heightTarget = false;
    // Receives the flag for the parser; which value a --target applies to depends on its position,
    // and AssignTargets works that out.
    int targets = 0;
};

// "LIST:N": a list index 0 to 31 and an ordinal in it, as `dump` numbers them.
bool ParseObject(const std::string& text, int& list, long long& ordinal) {
    const std::size_t colon = text.find(':');
    // Refusing a colon at either end keeps both parts non-empty, so the tests of their first
    // characters below have something to look at.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        return false;
    }
    try {
        std::size_t usedList = 0;
        std::size_t usedOrdinal = 0;
        const std::string l = text.substr(0, colon);
        const std::string n = text.substr(colon + 1);
        list = std::stoi(l, &usedList);
        ordinal = std::stoll(n, &usedOrdinal);
        // stoi and stoll accept a leading sign and stop at the first stray character, so the first
        // characters and the used counts are checked: "+3:0" and "3x:0" are refused, while "3:0"
        // gives list 3, ordinal 0.
        return usedList == l.size() && usedOrdinal == n.size() && l[0] != '-' && l[0] != '+' &&
               n[0] != '-' && n[0] != '+' && list < kListCount;
    } catch (const std::exception&) {
        return false;
    }
}

tracksmith::TrafficObject* FindObject(const tracksmith::CTracksmithDoc& doc, int list,
                                      long long ordinal) {
    for (tracksmith::TrafficObject* o = doc.ListHead(list); o != nullptr; o = o->Next()) {
        if (o->Ordinal() == ordinal) {
            return o;
        }
    }
    return nullptr;
}

// Minutes and seconds of the whole seconds, unpadded, with the seconds mark.
std::string MinutesSeconds(double seconds) {
    // The cast drops the fraction: 125.9 becomes 125, printed as 2'5".
    const auto whole = static_cast<int>(seconds);
    return std::to_string(whole / 60) + "'" + std::to_string(whole % 60) + "\"";
}

std::string PointText(const SegmentPoint& point) {
    // The buffer is fixed; snprintf cuts a longer text short instead of writing past the end.
    char text[96];
    std::snprintf(text, sizeof text, ": %.0fft, %.1fkts, ", MetresToFeet(point.altitude),
                  MetresPerSecondToKnots(point.speed));
    return text + MinutesSeconds(point.time);
}

// The status panes of the From point, the To point and the segment.
void PrintPanes(const SegmentPoint& from, const SegmentPoint& to) {
    constexpr const char* kBullet = "\u2022";
    std::cout << kBullet << "--" << PointText(from) << '\n';
    std::cout << "--" << kBullet << PointText(to) << '\n';
    // The difference is taken before the fraction is dropped, so it can differ by a second from
    // the two printed times: 10.9 and 70.1 print as 0'10" and 1'10", but their difference of 59.2
    // prints as 0'59".
    std::cout << kBullet << "--" << kBullet << ": " << MinutesSeconds(to.time - from.time) << '\n';
}

// Each --target belongs to the --speed or --height before it.
void AssignTargets(const CLI::App& command, SegmentArguments& args) {
    const CLI::Option* last = nullptr;
    // The parse order is needed because the bound values do not tell where each option stood. With
    // "--speed 250 --target --height 3000", the last value option at --target is --speed, so speed
    // becomes a target and height stays constant.
    for (const CLI::Option* option : command.parse_order()) {
        if (option->get_name() == "--speed" || option->get_name() == "--height") {
            last = option;
        } else if (option->get_name() == "--target") {
            if (last == nullptr) {
                throw CLI::ValidationError("--target", "must follow --speed KTS or --height FT");
            }
            (last->get_name() == "--speed" ? args.speedTarget : args.heightTarget) = true;
        }
    }
}

// Refused input: the reason on stderr, exit code 2, the file left alone.
void Refuse(const SegmentArguments& args, const std::string& why, int& exitCode) {
    // Reports only; the caller must return by itself, or the edit would go on.
    std::cerr << args.file << ": " << why << '\n';
    exitCode = kExitNotAirport;
}

void RunSegment(const CLI::App& command, SegmentArguments& args, int& exitCode) {
    // Both usage checks come first, so a wrong combination of options is raised before the file is
    // read.
    AssignTargets(command, args);
    if (!args.speed && !args.height) {
        throw CLI::ValidationError("segment", "give --speed KTS, --height FT or both");
    }
    int list = 0;
    long long ordinal = 0;
    if (!ParseObject(args.object, list, ordinal)) {
        Refuse(args, "'" + args.object + "' names no object: expected LIST:N, LIST 0 to 31",
               exitCode);
        return;
    }

    tracksmith::CTracksmithDoc doc;
    const tracksmith::ReadResult result = tracksmith::ReadAirportFile(args.file, doc);
    if (!result.Opened()) {
        std::cerr << args.file << ": " << NotAnAirportReason(result) << '\n';
        exitCode = NotOpenedExitCode(result);
        return;
    }
    if (result.damaged) {
        // Saving would drop what could not be read.
        std::cerr << args.file << ": damaged, not edited: " << result.firstDamage << '\n';
        exitCode = kExitDamaged;
        return;
    }
    tracksmith::TrafficObject* track = FindObject(doc, list, ordinal);
    if (track == nullptr) {
        Refuse(args, "there is no object " + args.object, exitCode);
        return;
    }
    // Two neighbouring lists share one slot entry: lists 6 and 7 both read entry 3. The kind
    // therefore needs the list index as well as the slot.
    const std::uint16_t slot = doc.Header().runwaySlots[list / 2];
    if (tracksmith::ObjectKindOf(slot, static_cast<std::uint16_t>(list)) ==
        tracksmith::ObjectKind::kStatic) {
        Refuse(args, "object " + args.object + " is a static aircraft and has no track to edit",
               exitCode);
        return;
    }
    // A view of the track's own bytes, used for the checks and for finding the two points; it is
    // not read again once the edit below has run.
    const std::span<const std::uint8_t> data = std::as_const(*track).Data();
    if (!tracksmith::HasSegmentStart(data)) {
        Refuse(args,
               "track " + args.object +
                   " has no segment points: its data does not begin with a position block",
               exitCode);
        return;
    }
    if (args.from < 0 || args.to < 0) {
        Refuse(args, "step indexes count from 0", exitCode);
        return;
    }
    // Equal indexes are refused too, since a segment needs two different points.
    if (args.from >= args.to) {
        Refuse(args, "--from must be before --to (I < J)", exitCode);
        return;
    }
    // The scale comes from the airport's latitude; the two point lookups and the edit must use the
    // same one.
    const std::int32_t longitudeScale = tracksmith::LongitudeScale(doc.Header().latitude);
    std::optional<SegmentPoint> from =
        tracksmith::PointOnStepIndex(data, static_cast<std::size_t>(args.from), longitudeScale);
    std::optional<SegmentPoint> to =
        tracksmith::PointOnStepIndex(data, static_cast<std::size_t>(args.to), longitudeScale);
    // Either lookup comes back empty when the track has no such step. The message names the To
    // index if that one is missing, even when both are, and the From index otherwise.
    if (!from || !to) {
        Refuse(args,
               "track " + args.object + " has no step block " +
                   std::to_string(!to ? args.to : args.from) +
                   " (see the steps of `stfile dump --steps`)",
               exitCode);
        return;
    }

    // The callback plays the user's part in the dialog: it fills the form, and true accepts it. A
    // value that was not given is passed as 0.0 with its change flag off, so the flag, not the
    // number, tells whether speed or height is to change. Both can change in one run.
    const tracksmith::SegmentCommandResult edited = tracksmith::RunTrackSegmentCommand(
        doc, nullptr, *track, *from, *to, longitudeScale, [&](tracksmith::SegmentForm& form) {
            form.changeSpeed = args.speed.has_value();
            form.speedMode =
                args.speedTarget ? tracksmith::kSegmentTarget : tracksmith::kSegmentConstant;
            form.speedKnots = args.speed.value_or(0.0);
            form.changeHeight = args.height.has_value();
            form.heightMode =
                args.heightTarget ? tracksmith::kSegmentTarget : tracksmith::kSegmentConstant;
            form.heightFeet = args.height.value_or(0.0);
            return true;
        });
    // A refusal returns before the save, so the file on disk keeps its old content.
    if (edited.refusal != tracksmith::SegmentEditError::kNone) {
        Refuse(
            args,
            std::string(tracksmith::SegmentEditMessage(edited.refusal)) + " Nothing was changed.",
            exitCode);
        return;
    }
    const SaveResult saved = tracksmith::SaveAirportFile(args.file, doc);
    if (!saved.ok) {
        std::cerr << saved.error << '\n';
        exitCode = kExitWriteFailed;
        return;
    }
    // Prints from the same two point objects that were handed to the edit command, and only once
    // the file has been written.
    PrintPanes(*from, *to);
    exitCode = kExitIntact;
}

}  // namespace

void RegisterSegmentCommand(CLI::App& app, int& exitCode) {
    auto args = std::make_shared<SegmentArguments>();
    CLI::App* segment = app.add_subcommand(
        "segment",
        "Change the speed and/or height of a track between two step blocks, as the Track "
        "Segment dialog does, and save the file");
    segment->add_option("FILE", args->file, "airport file (.st), rewritten safely")->required();
    segment->add_option("OBJECT", args->object, "the track: LIST:N (list index : ordinal)")
        ->required();
    segment->add_option("--from", args->from, "step block of the From point (0 = the start)")
        ->required();
    segment->add_option("--to", args->to, "step block of the To point (after --from)")->required();
    segment->add_option("--speed", args->speed,
                        "knots: a constant speed, or with --target the "
                        "speed reached at the To point");
    segment->add_option("--height", args->height,
                        "feet: a constant height, or with --target the "
                        "height reached at the To point");
    segment->add_flag("--target", args->targets,
                      "bring the --speed or --height before it to a target evenly");
    // The subcommand itself is captured as well, because AssignTargets needs its parse order; the
    // arguments are shared since the callback outlives this function.
    segment->callback([segment, args, &exitCode] { RunSegment(*segment, *args, exitCode); });
}

}  // namespace aerolane::stfile
