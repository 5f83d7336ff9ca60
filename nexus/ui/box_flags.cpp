/*
 * Maps a box's flags to the buttons it shows, from constant tables that pair a template control
 * with a result and a caption. The dialog code walks the returned span and gives each control its
 * result as id. The spans view static tables, so they stay valid for the whole run.
 */
#include "nexus/ui/box_flags.h"

#include <array>

#include "nexus/resources/dialog_ids.h"
#include "nexus/resources/string_ids.h"

namespace aerolane::nexus {
namespace {

// One button uses control 3, two use 2 and 4, three use 1, 3 and 5. A result keeps its meaning
// across sets: Cancel is 2 in each set that has it.
constexpr BoxButton kOk{IDC_BOX_BUTTON3, 1, IDS_BUTTON_OK};
constexpr std::array kOkCancel{BoxButton{IDC_BOX_BUTTON2, 1, IDS_BUTTON_OK},
                               BoxButton{IDC_BOX_BUTTON4, 2, IDS_BUTTON_CANCEL}};
constexpr std::array kAbortRetryIgnore{BoxButton{IDC_BOX_BUTTON1, 3, IDS_BUTTON_ABORT},
                                       BoxButton{IDC_BOX_BUTTON3, 4, IDS_BUTTON_RETRY},
                                       BoxButton{IDC_BOX_BUTTON5, 5, IDS_BUTTON_IGNORE}};
constexpr std::array kYesNoCancel{BoxButton{IDC_BOX_BUTTON1, 6, IDS_BUTTON_YES},
                                  BoxButton{IDC_BOX_BUTTON3, 7, IDS_BUTTON_NO},
                                  BoxButton{IDC_BOX_BUTTON5, 2, IDS_BUTTON_CANCEL}};
constexpr std::array kYesNo{BoxButton{IDC_BOX_BUTTON2, 6, IDS_BUTTON_YES},
                            BoxButton{IDC_BOX_BUTTON4, 7, IDS_BUTTON_NO}};
constexpr std::array kRetryCancel{BoxButton{IDC_BOX_BUTTON2, 4, IDS_BUTTON_RETRY},
                                  BoxButton{IDC_BOX_BUTTON4, 2, IDS_BUTTON_CANCEL}};

}  // namespace

std::span<const BoxButton> BoxButtons(std::uint32_t flags) {
    // Tested first, so this bit wins over a valid set: 0x10001 shows no buttons.
    if ((flags & kBoxNoButtons) != 0) {
        return {};
    }
    // The whole low byte must match: 0x11 is 17, not set 1, and gets no buttons.
    switch (flags & kBoxButtonSetMask) {
        case 0:
            // kOk is a single object, not an array, so its length is given by hand.
            return {&kOk, 1};
        case 1:
            return kOkCancel;
        case 2:
            return kAbortRetryIgnore;
        case 3:
            return kYesNoCancel;
        case 4:
            return kYesNo;
        case 5:
            return kRetryCancel;
        default:
            return {};
    }
}

}  // namespace aerolane::nexus
