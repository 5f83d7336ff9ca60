// InternalMode: "Defaults"/"Internal" of the playback interface's Tempo.INI in
// the target simulator's ORB\Common folder. Nonzero switches on the raw-data
// export and the special aircraft ID option. One value for the whole process,
// read again whenever the target simulator changes; consult it at each use.
#pragma once

namespace aerolane::tracksmith {

int InternalMode();
void SetInternalMode(int value);

}  // namespace aerolane::tracksmith
