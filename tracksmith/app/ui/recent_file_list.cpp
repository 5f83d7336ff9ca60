/*
 * Keeps a list of paths in memory and mirrors it to numbered settings keys. Add and Remove change
 * the list and rewrite every slot through Save, so Load has to come first or the stored list is
 * overwritten.
 */
#include "tracksmith/app/ui/recent_file_list.h"

namespace aerolane::tracksmith {

RecentFileList::RecentFileList(QSettings& settings, int capacity)
    : settings_(settings), capacity_(capacity) {}

QString RecentFileList::Key(int index) const {
    return QStringLiteral("Recent File List/File%1").arg(index + 1);
}

void RecentFileList::Load() {
    files_.clear();
    for (int i = 0; i < capacity_; ++i) {
        const QString path = settings_.value(Key(i)).toString();
        // Empty slots are skipped and gaps close up: File1 and File3 become entries 0 and 1.
        if (!path.isEmpty()) {
            files_.append(path);
        }
    }
}

void RecentFileList::Add(const QString& path) {
    files_.removeAll(path);
    files_.prepend(path);
    while (files_.size() > capacity_) {
        files_.removeLast();
    }
    Save();
}

void RecentFileList::Remove(const QString& path) {
    files_.removeAll(path);
    Save();
}

void RecentFileList::Save() {
    for (int i = 0; i < capacity_; ++i) {
        if (i < files_.size()) {
            settings_.setValue(Key(i), files_.at(i));
        } else {
            // Clears the slots past the end; otherwise a removed file could come back at the next
            // Load.
            settings_.remove(Key(i));
        }
    }
}

}  // namespace aerolane::tracksmith
