// The most recently used files, newest first, kept in the settings store as
// "Recent File List"/File1 ... File6 and written back at every change.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

namespace aerolane::tracksmith {

class RecentFileList {
public:
    RecentFileList(QSettings& settings, int capacity);

    void Load();
    // Puts `path` first (once) and drops entries beyond the capacity.
    void Add(const QString& path);
    void Remove(const QString& path);

    const QStringList& Files() const { return files_; }

private:
    void Save();
    QString Key(int index) const;

    QSettings& settings_;
    int capacity_;
    QStringList files_;
};

}  // namespace aerolane::tracksmith
