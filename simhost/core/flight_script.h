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
};

// Changes in frame order (stable for equal frames), or nullopt with
// "line N: reason" in *error.
std::optional<std::vector<FlightChange>> ParseFlightScript(std::string_view text,
                                                           std::string* error);

}  // namespace aerolane::simhost
