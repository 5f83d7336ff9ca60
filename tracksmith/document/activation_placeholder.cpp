// The map's right click already calls ActivateTrafficObject; until the
// document's own menu and dialog dispatch is in, it does nothing here so
// that every program links. Delete this file when that one lands (the
// linker reports the second definition).
#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::tracksmith {

void CTracksmithDoc::ActivateTrafficObject(const SelectionTarget& /*target*/,
                                           DocumentObserver* /*view*/, ScreenPoint /*at*/) {}

}  // namespace aerolane::tracksmith
