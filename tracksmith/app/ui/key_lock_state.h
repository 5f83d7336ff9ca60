// Caps Lock, Num Lock and Scroll Lock, for the status bar's indicators.
#pragma once

namespace aerolane::tracksmith {

struct KeyLocks {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool known = false;  // false where the window system does not tell
};

KeyLocks QueryKeyLocks();

}  // namespace aerolane::tracksmith
