/*
 * Turns a stored airport header into the values the dialog edits, and checks edited values.
 * MakeAirportForm decodes the header without judging it, so a form made from a header can still
 * fail CheckAirportForm. The check stops at the first bad value, going through name, delay,
 * latitude and longitude in that order, and names the control that holds it.
 */
#include "tracksmith/dialogs/forms/airport_form.h"

#include <cstring>
#include <string_view>

#include "tracksmith/dialogs/forms/ansi_text.h"
#include "tracksmith/dialogs/forms/number_field.h"

namespace aerolane::tracksmith {
namespace {

// The header's name up to its terminator; a full field without one is read
// to its end and no further.
std::string_view StoredName(const AirportHeader& header) {
    const void* end = std::memchr(header.name, 0, sizeof header.name);
    const std::size_t length =
        end == nullptr ? sizeof header.name
                       : static_cast<std::size_t>(static_cast<const char*>(end) - header.name);
    return {header.name, length};
}

// The value is unsigned, so the lower bound of 0 needs no test. max must not be negative, because
// the cast would turn it into a huge limit.
std::optional<FormError> CheckRange(std::uint32_t value, int max, int controlId) {
    if (value <= static_cast<std::uint32_t>(max)) {
        return std::nullopt;
    }
    return FormError{controlId, IntegerRangeMessage(0, max)};
}

}  // namespace

AirportForm MakeAirportForm(const AirportHeader& header, const std::string& icaoId,
                            bool internalMode) {
    AirportForm form;
    form.icaoId = icaoId;
    form.name = AnsiToUtf8(StoredName(header));
    // Rounds to the nearest minute: 89 seconds show as 1, 90 as 2. Storing that 2 again gives 120
    // seconds, not 90.
    form.channelDelayMinutes = ChannelDelayMinutes(header.channelDelay);
    form.latitude = SplitDms(header.latitude, kLatitudeDms);
    form.longitude = SplitDms(header.longitude, kLongitudeDms);
    form.specialIds = (header.flags & AF_SPECIAL_IDS) != 0;
    form.specialIdsShown = internalMode;
    return form;
}

std::optional<FormError> CheckAirportForm(const AirportForm& form) {
    const std::optional<std::string> ansi = Utf8ToAnsi(form.name);
    if (!ansi) {
        return FormError{IDC_AIRPORT_NAME,
                         "The name can hold only Western European (Windows-1252) characters."};
    }
    // Measured on the Windows-1252 bytes, not the UTF-8 text: 31 accented letters of two UTF-8
    // bytes each fill 62 bytes in the form but pass as 31 here.
    if (ansi->size() > static_cast<std::size_t>(kMaxAirportNameLength)) {
        return FormError{
            IDC_AIRPORT_NAME,
            "The name can hold at most " + std::to_string(kMaxAirportNameLength) + " characters."};
    }
    if (form.channelDelayMinutes < 0 || form.channelDelayMinutes > kMaxChannelDelayMinutes) {
        return FormError{IDC_CHANNEL_DELAY, IntegerRangeMessage(0, kMaxChannelDelayMinutes)};
    }
    // The order of the rows decides which of several bad fields is reported.
    const struct {
        std::uint32_t value;
        int max;
        int controlId;
    } fields[] = {
        {form.latitude.degrees, kMaxLatitudeDegrees, IDC_LATITUDE_DEGREES},
        {form.latitude.minutes, kMaxDmsMinutes, IDC_LATITUDE_MINUTES},
        {form.latitude.seconds, kMaxDmsSeconds, IDC_LATITUDE_SECONDS},
        {form.longitude.degrees, kMaxLongitudeDegrees, IDC_LONGITUDE_DEGREES},
        {form.longitude.minutes, kMaxDmsMinutes, IDC_LONGITUDE_MINUTES},
        {form.longitude.seconds, kMaxDmsSeconds, IDC_LONGITUDE_SECONDS},
    };
    for (const auto& field : fields) {
        if (auto error = CheckRange(field.value, field.max, field.controlId)) {
            return error;
        }
    }
    return std::nullopt;
}

}  // namespace aerolane::tracksmith
