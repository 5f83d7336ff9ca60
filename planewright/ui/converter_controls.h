// Control ids of the Aircraft Converter dialog (resource 101), shared by the
// resource script, the dialog's logic and the Win32 binding.
#pragma once

#include <array>

namespace aerolane::planewright {

inline constexpr int kConverterDialogId = 101;

inline constexpr int kDoneId = 1;  // IDOK
inline constexpr int kHelpId = 9;  // IDHELP
inline constexpr int kAircraftListId = 1000;
inline constexpr int kConvertedListId = 1001;
inline constexpr int kInstallId = 1002;
inline constexpr int kRemoveId = 1003;
inline constexpr int kProgressId = 1020;
inline constexpr int kLibraryNameId = 1021;
inline constexpr int kExplicitIdId = 1022;
inline constexpr int kLibraryLabelId = 1023;
inline constexpr int kExplicitIdLabelId = 1024;
inline constexpr int kAreaComboId = 1025;
inline constexpr int kAreaTextId = 1026;
inline constexpr int kAssignId = 1027;

// The class radio buttons: class n is control 1004 + n; 12 and 13 have none.
inline constexpr int kFirstClassRadioId = 1004;
inline constexpr int kLastClassRadioId = 1018;
inline constexpr int kDefaultClassRadioId = 1006;  // Medium Liner
inline constexpr std::array<int, 13> kClassRadioIds = {1004, 1005, 1006, 1007, 1008, 1009, 1010,
                                                       1011, 1012, 1013, 1014, 1015, 1018};

// List box notification of a selection change (LBN_SELCHANGE).
inline constexpr int kSelectionChanged = 1;

// Install and Remove work through the selection this many items at a time.
inline constexpr int kBatchSize = 10;
// Progress units per aircraft.
inline constexpr int kProgressPerAircraft = 3;

// Longest library name taken from field 1021.
inline constexpr std::size_t kLibraryNameMaxLength = 259;

}  // namespace aerolane::planewright
