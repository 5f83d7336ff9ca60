// The editor's per-user settings by section and entry (on Windows the values
// below HKEY_CURRENT_USER\Software\VEXO\Tracksmith).
#pragma once

#include <string>
#include <string_view>

namespace aerolane::tracksmith {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual int GetInt(std::string_view section, std::string_view entry, int defaultValue) = 0;
    virtual void WriteInt(std::string_view section, std::string_view entry, int value) = 0;
    virtual std::string GetString(std::string_view section, std::string_view entry,
                                  std::string_view defaultValue) = 0;
    virtual void WriteString(std::string_view section, std::string_view entry,
                             std::string_view value) = 0;

protected:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = default;
    SettingsStore& operator=(const SettingsStore&) = default;
};

inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kPathEntry = "Path";
inline constexpr const char* kWindowPosEntry = "WindowPos";
// The toolbar layout, kept as the frame's saved state.
inline constexpr const char* kToolbarStateKey = "Toolbars/State";
inline constexpr const char* kPreferencesSection = "Preferences";
inline constexpr const char* kTargetFsEntry = "TargetFS";

}  // namespace aerolane::tracksmith
