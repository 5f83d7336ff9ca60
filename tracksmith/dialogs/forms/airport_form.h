// What the Airport Properties dialog shows and gives back, and the
// conversions between it and the stored header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/airport_header.h"
#include "common/coordinate_dms.h"

namespace aerolane::tracksmith {

// Control ids (object names of the dialog's widgets).
enum AirportControlId : int {
    IDC_AIRPORT_NAME = 1001,
    IDC_CHANNEL_DELAY = 1002,
    IDC_CHANNEL_DELAY_SPIN = 1003,
    IDC_LATITUDE_MINUTES = 1004,
    IDC_LATITUDE_MINUTES_SPIN = 1005,
    IDC_LATITUDE_SECONDS = 1006,
    IDC_LATITUDE_SECONDS_SPIN = 1007,
    IDC_LONGITUDE_MINUTES = 1008,
    IDC_LATITUDE_DEGREES = 1009,
    IDC_LATITUDE_DEGREES_SPIN = 1010,
    IDC_LONGITUDE_DEGREES = 1011,
    IDC_LONGITUDE_DEGREES_SPIN = 1012,
    IDC_LONGITUDE_MINUTES_SPIN = 1013,
    IDC_LONGITUDE_SECONDS = 1014,
    IDC_LONGITUDE_SECONDS_SPIN = 1015,
    IDC_NORTH = 1016,
    IDC_SOUTH = 1017,
    IDC_EAST = 1018,
    IDC_WEST = 1019,
    IDC_ICAO_ID = 1048,
    IDC_SPECIAL_IDS = 1051,
};

inline constexpr int kMaxAirportNameLength = 31;
inline constexpr int kMaxChannelDelayMinutes = 30;
inline constexpr int kMaxLatitudeDegrees = 89;
inline constexpr int kMaxLongitudeDegrees = 179;
inline constexpr int kMaxDmsMinutes = 59;
inline constexpr int kMaxDmsSeconds = 59;

struct AirportForm {
    std::string icaoId;  // read only
    std::string name;    // UTF-8 in the form, Windows-1252 in the header
    int channelDelayMinutes = 0;
    Dms latitude;   // negative = south
    Dms longitude;  // negative = west
    bool specialIds = false;
    bool specialIdsShown = false;  // the check box exists only in internal mode

    friend bool operator==(const AirportForm&, const AirportForm&) = default;
};

// Channel delay: shown as (seconds + 30) / 60, stored as minutes * 60.
constexpr int ChannelDelayMinutes(std::uint32_t seconds) {
    return static_cast<int>((static_cast<std::uint64_t>(seconds) + 30) / 60);
}
constexpr std::uint32_t ChannelDelaySeconds(int minutes) {
    return static_cast<std::uint32_t>(minutes) * 60U;
}

AirportForm MakeAirportForm(const AirportHeader& header, const std::string& icaoId,
                            bool internalMode);

// The first value the dialog would refuse, with its reason and the control
// that holds it; nothing when every value is acceptable.
struct FormError {
    int controlId = 0;
    std::string message;
};
std::optional<FormError> CheckAirportForm(const AirportForm& form);

}  // namespace aerolane::tracksmith
