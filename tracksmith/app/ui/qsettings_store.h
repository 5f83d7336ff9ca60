// The settings store on QSettings: "Section/Entry" keys, which on Windows are
// the values below HKEY_CURRENT_USER\Software\VEXO\Tracksmith\Section.
#pragma once

#include <QSettings>

#include "tracksmith/app/core/settings_store.h"

namespace aerolane::tracksmith {

// Implements SettingsStore by handing each call to one QSettings object, so when a value reaches
// the disk is left to Qt.
class QSettingsStore final : public SettingsStore {
public:
    explicit QSettingsStore(QSettings& settings) : settings_(settings) {}

    int GetInt(std::string_view section, std::string_view entry, int defaultValue) override;
    void WriteInt(std::string_view section, std::string_view entry, int value) override;
    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view defaultValue) override;
    void WriteString(std::string_view section, std::string_view entry,
                     std::string_view value) override;

    // For code that needs QSettings itself; keys written through it as "Section/Entry" are the
    // ones GetInt and GetString read.
    QSettings& Settings() { return settings_; }

private:
    // Borrowed: the caller must keep it alive as long as this store.
    QSettings& settings_;
};

}  // namespace aerolane::tracksmith
