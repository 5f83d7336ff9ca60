/*
 * Covers the way from an airport header to the form a dialog edits, and the check the form must
 * pass afterwards. MakeHeader supplies one known header, MakeAirportForm turns it into readable
 * values, and the later tests alter single fields of that form before calling CheckAirportForm. A
 * refusal carries both the control to return to and the exact message, so both are compared.
 */
#include "tracksmith/dialogs/forms/airport_form.h"

#include <gtest/gtest.h>

#include <cstring>

namespace aerolane::tracksmith {
namespace {

AirportHeader MakeHeader() {
    AirportHeader header{};
    // Six bytes: the five of the name in the code page and the terminating zero.
    std::memcpy(header.name, "\xC9vora", 6);
    header.latitude = 5000895;
    // At 2^32 units to the full circle this is about -12.50417 degrees, the 12° 30' 15" west that
    // ShowsTheHeader expects.
    header.longitude = -149180520;
    header.channelDelay = 90;
    header.flags = AF_SPECIAL_IDS;
    return header;
}

TEST(AirportForm, ShowsTheHeader) {
    const AirportForm form = MakeAirportForm(MakeHeader(), "LPEV", true);
    EXPECT_EQ(form.icaoId, "LPEV");
    // The header's single byte C9 becomes the two UTF-8 bytes C3 89; the form holds UTF-8
    // throughout.
    EXPECT_EQ(form.name, "\xC3\x89vora");
    EXPECT_EQ(form.channelDelayMinutes, 2);
    EXPECT_EQ(form.latitude, (Dms{45, 0, 0, false}));
    EXPECT_EQ(form.longitude, (Dms{12, 30, 15, true}));
    EXPECT_TRUE(form.specialIds);
    EXPECT_TRUE(form.specialIdsShown);
    EXPECT_FALSE(MakeAirportForm(MakeHeader(), "LPEV", false).specialIdsShown);
}

TEST(AirportForm, NameWithoutTerminatorEndsWithTheField) {
    AirportHeader header = MakeHeader();
    // Fills the whole field so no zero ends it; reading must stop at 32 bytes instead of running
    // on into the next member. CheckAirportForm would refuse a name this long.
    std::memset(header.name, 'A', sizeof header.name);
    EXPECT_EQ(MakeAirportForm(header, "", false).name, std::string(32, 'A'));
}

TEST(AirportForm, ChannelDelayRoundsToMinutes) {
    EXPECT_EQ(ChannelDelayMinutes(0), 0);
    EXPECT_EQ(ChannelDelayMinutes(29), 0);
    EXPECT_EQ(ChannelDelayMinutes(89), 1);
    EXPECT_EQ(ChannelDelayMinutes(90), 2);
    // 4294967295 / 60 is 71582788.25. Adding the rounding 30 in 32 bits would wrap to 29 and give
    // 0 minutes.
    EXPECT_EQ(ChannelDelayMinutes(0xFFFFFFFFU), 71582788);
    EXPECT_EQ(ChannelDelaySeconds(30), 1800U);
}

TEST(AirportForm, CheckNamesTheFirstRefusedField) {
    const AirportForm good = MakeAirportForm(MakeHeader(), "LPEV", false);
    EXPECT_EQ(CheckAirportForm(good), std::nullopt);

    const struct {
        void (*change)(AirportForm&);
        int controlId;
        const char* message;
    } cases[] = {
        {[](AirportForm& f) { f.name = std::string(32, 'x'); }, IDC_AIRPORT_NAME,
         "The name can hold at most 31 characters."},
        {[](AirportForm& f) { f.name = "\xE6\x97\xA5"; }, IDC_AIRPORT_NAME,
         "The name can hold only Western European (Windows-1252) characters."},
        {[](AirportForm& f) { f.channelDelayMinutes = 31; }, IDC_CHANNEL_DELAY,
         "Please enter an integer between 0 and 30."},
        {[](AirportForm& f) { f.channelDelayMinutes = -1; }, IDC_CHANNEL_DELAY,
         "Please enter an integer between 0 and 30."},
        {[](AirportForm& f) { f.latitude.degrees = 90; }, IDC_LATITUDE_DEGREES,
         "Please enter an integer between 0 and 89."},
        {[](AirportForm& f) { f.latitude.minutes = 60; }, IDC_LATITUDE_MINUTES,
         "Please enter an integer between 0 and 59."},
        {[](AirportForm& f) { f.latitude.seconds = 60; }, IDC_LATITUDE_SECONDS,
         "Please enter an integer between 0 and 59."},
        {[](AirportForm& f) { f.longitude.degrees = 180; }, IDC_LONGITUDE_DEGREES,
         "Please enter an integer between 0 and 179."},
        {[](AirportForm& f) { f.longitude.minutes = 0xFFFFFFFFU; }, IDC_LONGITUDE_MINUTES,
         "Please enter an integer between 0 and 59."},
        {[](AirportForm& f) { f.longitude.seconds = 60; }, IDC_LONGITUDE_SECONDS,
         "Please enter an integer between 0 and 59."},
        // Both wrong: the name comes first.
        {[](AirportForm& f) {
             f.name = std::string(40, 'x');
             f.latitude.degrees = 95;
         },
         IDC_AIRPORT_NAME, "The name can hold at most 31 characters."},
    };
    // Each case starts from a fresh copy of the good form, so one change can't hide another. The
    // longitude minutes of 0xFFFFFFFF would be -1 as a signed int and slip under an upper bound of
    // 59, so the comparison must not treat them as signed.
    for (const auto& c : cases) {
        AirportForm form = good;
        c.change(form);
        const std::optional<FormError> error = CheckAirportForm(form);
        ASSERT_TRUE(error.has_value()) << c.message;
        EXPECT_EQ(error->controlId, c.controlId) << c.message;
        EXPECT_EQ(error->message, c.message);
    }
}

TEST(AirportForm, NameLengthCountsBytesOfTheCodePage) {
    AirportForm form = MakeAirportForm(MakeHeader(), "", false);
    // 31 characters of two UTF-8 bytes each are 31 bytes in the header.
    form.name.clear();
    for (int i = 0; i < 31; ++i) {
        form.name += "\xC3\xA9";
    }
    EXPECT_EQ(CheckAirportForm(form), std::nullopt);
    // The 32nd byte in the code page. The 31 letters before it already take 62 bytes of UTF-8, so
    // a limit applied to the form's own string would have refused them too early.
    form.name += "e";
    ASSERT_TRUE(CheckAirportForm(form).has_value());
}

TEST(AirportForm, UpperBoundsAccepted) {
    AirportForm form = MakeAirportForm(MakeHeader(), "", false);
    form.channelDelayMinutes = 30;
    // The bounds are inclusive for each part by itself, with either sign.
    form.latitude = {89, 59, 59, true};
    form.longitude = {179, 59, 59, false};
    EXPECT_EQ(CheckAirportForm(form), std::nullopt);
}

}  // namespace
}  // namespace aerolane::tracksmith
