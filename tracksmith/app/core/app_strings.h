// The application's texts: its string table by number, the document's
// (tracksmith/document/document_strings.h) behind it, and the texts without a
// number by name. Command texts are in tracksmith/commands/command_table.cpp.
#pragma once

#include <string_view>

namespace aerolane::tracksmith {

enum AppStringId : int {
    IDS_MAINFRAME_TITLE = 128,
    IDS_DOCUMENT_TYPE = 129,
    IDS_NO_SIMULATOR = 136,
    IDS_STATUS_FROM = 32789,  // status pane widths
    IDS_STATUS_TO = 32790,
    IDS_STATUS_SPAN = 32791,
};

// Text of a string of either table; empty when the id is unknown.
std::string_view AppString(int id);

// Fields of the document type string, separated by '\n': window title, document
// name, new-file name, filter name, extension, file type id, file type name.
enum class DocTypeField : int {
    kWindowTitle = 0,
    kDocName = 1,
    kFileNewName = 2,
    kFilterName = 3,
    kFilterExt = 4,
    kRegFileTypeId = 5,
    kRegFileTypeName = 6,
};
std::string_view DocTypeString(DocTypeField field);

// Texts without a string number; %1 and %2 are filled in where they are used.
enum class AppText : int {
    kReady,
    kCapsLock,
    kNumLock,
    kScrollLock,
    kOpenTitle,
    kUnableToOpen,         // %1 file name
    kUnableToOpenBecause,  // %1 file name, %2 reason
    kReadError,            // %1 file name
    kOutOfMemoryReading,   // %1 file name
    kUnableToSave,         // %1 file name
    kUnableToSaveBecause,  // %1 file name, %2 reason
    kSaveChanges,          // %1 file name
    kPrintFailed,
    kAboutTitle,
    kAboutText,  // %1 program title, %2 version
    kNoHelpFile,
    kRawDataFailed,         // %1 file name
    kRawDataFailedBecause,  // %1 file name, %2 reason
    kRawDataFilter,
    // The object menu (menu 110).
    kObjectMenuTrack,
    kObjectMenuStatic,
    kSaveRawTrackData,
    kSaveRawData,
    kObjectProperties,
};
std::string_view AppTextOf(AppText text);

}  // namespace aerolane::tracksmith
