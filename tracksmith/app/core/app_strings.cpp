#include "tracksmith/app/core/app_strings.h"

#include <array>

#include "tracksmith/document/document_strings.h"

namespace aerolane::tracksmith {

namespace {

struct AppStringEntry {
    int id;
    std::string_view text;
};

constexpr std::array kAppStrings{
    AppStringEntry{IDS_MAINFRAME_TITLE, "Aerolane Track Editor"},
    AppStringEntry{IDS_DOCUMENT_TYPE,
                   "\nST\nST\nAerolane Airports (*.st)\n.st\nAerlAirp\nAerolane Airport File"},
    AppStringEntry{IDS_NO_SIMULATOR,
                   "No version of Flight Simulator seems to be installed on this "
                   "computer.\nAborting..."},
    AppStringEntry{IDS_STATUS_FROM, "_________________________"},
    AppStringEntry{IDS_STATUS_TO, "_________________________"},
    AppStringEntry{IDS_STATUS_SPAN, "________"},
};

struct AppTextEntry {
    AppText id;
    std::string_view text;
};

constexpr std::array kAppTexts{
    AppTextEntry{AppText::kReady, "Ready"},
    AppTextEntry{AppText::kCapsLock, "CAP"},
    AppTextEntry{AppText::kNumLock, "NUM"},
    AppTextEntry{AppText::kScrollLock, "SCRL"},
    AppTextEntry{AppText::kOpenTitle, "Open"},
    AppTextEntry{AppText::kUnableToOpen, "Unable to open %1."},
    AppTextEntry{AppText::kUnableToOpenBecause, "Unable to open %1.\n%2"},
    AppTextEntry{AppText::kReadError, "An unexpected error occurred while reading %1."},
    AppTextEntry{AppText::kOutOfMemoryReading,
                 "There is not enough memory to read %1.\nThe file was not opened and is "
                 "left as it is."},
    AppTextEntry{AppText::kUnableToSave, "Unable to save %1."},
    AppTextEntry{AppText::kUnableToSaveBecause, "Unable to save %1.\n%2"},
    AppTextEntry{AppText::kSaveChanges, "Save changes to %1?"},
    AppTextEntry{AppText::kPrintFailed, "Failed to start print job."},
    AppTextEntry{AppText::kAboutTitle, "About Tracksmith"},
    AppTextEntry{AppText::kAboutText,
                 "<b>%1</b><br>Tracksmith version %2<br><br>"
                 "Traffic editor for Aerolane airport files."},
    AppTextEntry{AppText::kNoHelpFile, "The help file of Tracksmith is not installed."},
    AppTextEntry{AppText::kRawDataFailed, "Unable to write the raw data to %1."},
    AppTextEntry{AppText::kRawDataFailedBecause, "Unable to write the raw data to %1.\n%2"},
    AppTextEntry{AppText::kRawDataFilter, "Raw data files (*.RTR)"},
    AppTextEntry{AppText::kObjectMenuTrack, "Track"},
    AppTextEntry{AppText::kObjectMenuStatic, "Static"},
    AppTextEntry{AppText::kSaveRawTrackData, "&Save raw track data..."},
    AppTextEntry{AppText::kSaveRawData, "&Save raw data..."},
    AppTextEntry{AppText::kObjectProperties, "&Properties..."},
};

}  // namespace

std::string_view AppTextOf(AppText text) {
    for (const auto& entry : kAppTexts) {
        if (entry.id == text) {
            return entry.text;
        }
    }
    return {};
}

std::string_view AppString(int id) {
    for (const auto& entry : kAppStrings) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return DocumentString(id);
}

std::string_view DocTypeString(DocTypeField field) {
    std::string_view rest = AppString(IDS_DOCUMENT_TYPE);
    for (int i = 0; i < static_cast<int>(field); ++i) {
        const auto nl = rest.find('\n');
        if (nl == std::string_view::npos) {
            return {};
        }
        rest.remove_prefix(nl + 1);
    }
    return rest.substr(0, rest.find('\n'));
}

}  // namespace aerolane::tracksmith
