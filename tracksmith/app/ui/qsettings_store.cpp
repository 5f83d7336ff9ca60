/*
 * Joins section and entry into one QSettings key and reads or writes the value there as an int or
 * as UTF-8 text. Readers and writers all build the key with KeyOf, so what one stores the other
 * finds.
 */
#include "tracksmith/app/ui/qsettings_store.h"

namespace aerolane::tracksmith {

namespace {

// The views need not end in a zero, so their sizes are passed along; "A" and "B" give "A/B".
QString KeyOf(std::string_view section, std::string_view entry) {
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' +
           QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
}

}  // namespace

int QSettingsStore::GetInt(std::string_view section, std::string_view entry, int defaultValue) {
    bool ok = false;
    const int value = settings_.value(KeyOf(section, entry), defaultValue).toInt(&ok);
    // Stored text that is no integer, such as "abc", also gives the default; "12" gives 12.
    return ok ? value : defaultValue;
}

void QSettingsStore::WriteInt(std::string_view section, std::string_view entry, int value) {
    settings_.setValue(KeyOf(section, entry), value);
}

std::string QSettingsStore::GetString(std::string_view section, std::string_view entry,
                                      std::string_view defaultValue) {
    const QVariant value = settings_.value(KeyOf(section, entry));
    // An invalid value means a missing key; a stored empty string is valid and comes back empty.
    if (!value.isValid()) {
        return std::string(defaultValue);
    }
    return value.toString().toStdString();
}

void QSettingsStore::WriteString(std::string_view section, std::string_view entry,
                                 std::string_view value) {
    settings_.setValue(KeyOf(section, entry),
                       QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

}  // namespace aerolane::tracksmith
