#include "tracksmith/app/ui/qsettings_store.h"

namespace aerolane::tracksmith {

namespace {

QString KeyOf(std::string_view section, std::string_view entry) {
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' +
           QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
}

}  // namespace

int QSettingsStore::GetInt(std::string_view section, std::string_view entry, int default_value) {
    bool ok = false;
    const int value = settings_.value(KeyOf(section, entry), default_value).toInt(&ok);
    return ok ? value : default_value;
}

void QSettingsStore::WriteInt(std::string_view section, std::string_view entry, int value) {
    settings_.setValue(KeyOf(section, entry), value);
}

std::string QSettingsStore::GetString(std::string_view section, std::string_view entry,
                                      std::string_view default_value) {
    const QVariant value = settings_.value(KeyOf(section, entry));
    if (!value.isValid()) {
        return std::string(default_value);
    }
    return value.toString().toStdString();
}

void QSettingsStore::WriteString(std::string_view section, std::string_view entry,
                                 std::string_view value) {
    settings_.setValue(KeyOf(section, entry),
                       QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

}  // namespace aerolane::tracksmith
