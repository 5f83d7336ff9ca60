// Scripted flights for the simhost program and tests: a text file, one change
// per line, applied at the start of its frame (frame 0: before the modules'
// init). Blank lines and lines starting with '#' are ignored.
//
//   FRAME position LAT LON       degrees, north and east positive
//   FRAME altitude METRES
//   FRAME heading DEGREES        true heading
//   FRAME ground 0|1             user aircraft on the ground (0x0366)
//   FRAME elevation METRES       ground elevation (0x0020, 1/256 m)
//   FRAME poke OFFSET 1|2|4 VALUE   raw data block write (numbers may be 0x hex)
//   FRAME command ID             WM_COMMAND with this id to the main window
//   FRAME end                    ends the run (like EndSimulator)
//   0 fill VALUE                 fills the data block with this u32 (frame 0 only)
//   FRAME menubar other|first    shows the second menu bar, or the first again
//   FRAME subclass add|remove    a foreign subclasser hooks the main window, or
//                                unwinds its hook
//   FRAME init NAME              calls the init of a loaded module again
//   FRAME call MODULE K ARG...   calls service K of module MODULE (a loaded
//                                module's id) as another module would; each
//                                ARG a number or a "quoted text" (\n, \" and
//                                \\ escaped), passed as a pointer that stays
//                                valid for the run
//   FRAME pause MS               keeps the windows alive for MS milliseconds
//                                of real time (for a person or a screenshot)
//   FRAME progress POS|close     sets the progress bar of the newest open
//                                modeless box, or destroys the box, as its
//                                caller does
// What a client's conditions and waits read (all data block writes):
//   FRAME window W               W = byte 0x0238 * 256 + byte 0x0239
//   FRAME mask A|B|C|D INDEX     u16 index at 0x1172, 0x0B60, 0x0248, 0x1190
//   FRAME composed A B C D       E's inputs, u16 at 0x118C, 0x1188, 0x1184, 0x1180
//   FRAME takeoff                bytes 0x0365 and 0x0366 = 0 (airborne)
//   FRAME landing                byte 0x0365 = 0x0F, byte 0x0366 = 1 (on the ground)
//   FRAME region CODE            u16 at 0x0832 (the take-off test's region code)
//   FRAME speed VALUE            i32 at 0x02B8, as the area waits compare it
//   FRAME units LAT LON          integer parts of latitude (units) and
//                                longitude (2^32 per turn) at 0x0564, 0x056C,
//                                fractions 0
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aerolane::simhost {

struct FlightChange {
    enum class Kind {
        kPosition,
        kAltitude,
        kHeading,
        kGround,
        kElevation,
        kPoke,
        kCommand,
        kEnd,
        kFill,
        kMenuBar,
        kSubclass,
        kInit,
        kCall,
        kPause,
        kProgress,
        kWindow,
        kMask,
        kComposed,
        kTakeoff,
        kLanding,
        kRegion,
        kSpeed,
        kUnits,
    };
    // A write to the data block, `width` 1, 2 or 4 bytes.
    struct Write {
        std::uint32_t offset = 0;
        std::uint32_t width = 0;
        std::uint32_t value = 0;
        friend bool operator==(const Write&, const Write&) = default;
    };
    struct Argument {
        bool isText = false;
        std::uint32_t value = 0;
        std::string text;
    };
    std::uint64_t frame = 0;
    Kind kind = Kind::kEnd;
    double first = 0;   // latitude, altitude, heading, elevation (degrees / metres)
    double second = 0;  // longitude
    std::uint32_t offset = 0;
    std::uint32_t width = 0;
    std::uint64_t value = 0;  // ground, poke value, command id, fill pattern; menubar
                              // and subclass: 1 = other / add, 0 = first / remove
    std::string name;         // init: the module's file name
    // call: module id in `offset`, service in `width`, its arguments;
    // pause: milliseconds in `value`; progress: position, or none to close.
    std::vector<Argument> arguments;
    // The client-condition commands (window to units): what they write, in
    // order; `name` holds the command's word, `arguments` its numbers.
    std::vector<Write> writes;
};

// The words of a line: blank-separated, a "quoted text" one word with its
// escapes resolved; nullopt when a quote is not closed.
std::optional<std::vector<std::string>> SplitFlightLine(std::string_view line,
                                                        std::vector<bool>* quoted);

// Changes in frame order (stable for equal frames), or nullopt with
// "line N: reason" in *error.
std::optional<std::vector<FlightChange>> ParseFlightScript(std::string_view text,
                                                           std::string* error);

}  // namespace aerolane::simhost
