// The application's named texts: each one present, with the placeholders
// its users fill in.
#include "tracksmith/app/core/app_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace aerolane::tracksmith {
namespace {

// The number beside each text is its highest placeholder: 0 for none, 1 for %1 alone, 2 for %1 and
// %2. A text added to the application needs its own row here to be covered.
TEST(AppStrings, EveryNamedTextHasItsPlaceholders) {
    const struct {
        AppText text;
        int placeholders;
    } cases[] = {
        {AppText::kReady, 0},
        {AppText::kCapsLock, 0},
        {AppText::kNumLock, 0},
        {AppText::kScrollLock, 0},
        {AppText::kOpenTitle, 0},
        {AppText::kUnableToOpen, 1},
        {AppText::kUnableToOpenBecause, 2},
        {AppText::kReadError, 1},
        {AppText::kUnableToSave, 1},
        {AppText::kUnableToSaveBecause, 2},
        {AppText::kSaveChanges, 1},
        {AppText::kPrintFailed, 0},
        {AppText::kAboutTitle, 0},
        {AppText::kAboutText, 2},
        {AppText::kNoHelpFile, 0},
        {AppText::kRawDataFailed, 1},
        {AppText::kRawDataFailedBecause, 2},
        {AppText::kRawDataFilter, 0},
        {AppText::kObjectMenuTrack, 0},
        {AppText::kObjectMenuStatic, 0},
        {AppText::kSaveRawTrackData, 0},
        {AppText::kSaveRawData, 0},
        {AppText::kObjectProperties, 0},
    };
    for (const auto& c : cases) {
        const std::string text(AppTextOf(c.text));
        // Prints the enum's number, as an empty text could not show which row failed.
        EXPECT_FALSE(text.empty()) << static_cast<int>(c.text);
        for (int n = 1; n <= 2; ++n) {
            // Compares presence with expectation, so it fails both ways: with 1 placeholder, %1
            // has to be found and %2 must not be.
            EXPECT_EQ(text.find("%" + std::to_string(n)) != std::string::npos, n <= c.placeholders)
                << text;
        }
    }
}

}  // namespace
}  // namespace aerolane::tracksmith
