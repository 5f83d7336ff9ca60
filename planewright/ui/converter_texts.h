// The texts of the converter's own boxes (the conversion's messages are in
// the string table).
#pragma once

namespace aerolane::planewright {

// Holds the titles and bodies of the converter's message and progress boxes as constants that
// share one definition across the sources including them. Leading line feeds in the bodies push
// the text down inside the box. The remove question and the remove failure are split into a head
// and a tail, so the aircraft title can be joined in between.
inline constexpr const char* kErrorTitleText = "Aerolane Aircraft Converter ERROR";
inline constexpr const char* kWarningTitleText = "Aerolane Aircraft Converter WARNING";
inline constexpr const char* kRemoveTitleText = "Aerolane Aircraft Converter - REMOVE?";
inline constexpr const char* kResetTitleText = "RESETTING CONVERTED AIRCRAFT";

inline constexpr const char* kRegistryUnusableText =
    "\n\n\n\nCould not initialize the Aerolane aircraft registry!";
inline constexpr const char* kRegistryScanFailedText =
    "\n\n\n\nError scanning Aerolane aircraft registry!";
inline constexpr const char* kAircraftScanFailedText =
    "\n\n\n\nError scanning Flight Simulator aircraft directories!";
// The wording offers YES and NO, so it needs a box opened with kMessageYesNo; an answer of
// kAnswerYes then means leaving the simulator.
inline constexpr const char* kRestartText =
    "Some aeroplanes have been converted for Aerolane.\n\nThey will not be recognized\nUNTIL "
    "FLIGHT SIMULATOR RESTARTS!\n\nPress YES to exit Flight Simulator now;\nPress NO to "
    "continue.\n\nIf you choose to continue, Flight Simulator may warn you that\nsome library "
    "objects are missing.";
inline constexpr const char* kResetQuestionText =
    "\n\n\nAbout to remove ALL converted aircraft.\n\nAre you SURE you want to continue?";
inline constexpr const char* kResetProgressText = "Resetting converted aircraft. Please wait...";
// Followed by the title, then kRemoveQuestionTail.
inline constexpr const char* kRemoveQuestionHead = "\nAerolane aircraft\n\n";
// Starts with two line feeds, which close the title's line and leave a blank one before the
// sentence goes on.
inline constexpr const char* kRemoveQuestionTail =
    "\n\n is no longer available in Flight Simulator aircraft directory. If you remove it, you "
    "will not be able to insert it again.\n\nDo you want to remove it?";
// Built like the remove question: head, title, then kRemoveFailedTail, which puts the title in a
// paragraph of its own.
inline constexpr const char* kRemoveFailedHead = "\n\nAircraft\n\n";
inline constexpr const char* kRemoveFailedTail = "\n\ncannot be removed!";

// The area combo's entry for no area.
inline constexpr const char* kNoAreaText = " ---";

}  // namespace aerolane::planewright
