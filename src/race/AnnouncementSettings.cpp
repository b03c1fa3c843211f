/*
 * Stores each announcement switch under a fixed key in the ini file's "Announcements" group
 * through QSettings; Load and Save walk the same key table by index.
 */
#include "AnnouncementSettings.h"

#include <QSettings>

namespace {
// Indexed by int(Kind), so its order must follow the enum; a renamed key no longer finds its saved
// value, which then reads as on.
const char* const Keys[AnnouncementSettings::KindCount] = {
    "Start", "BestLap", "Record", "LeaderChange", "LastTenSeconds", "HeatEnd", "FalseStart",
    "Winner"};
const QString Group = QStringLiteral("Announcements");
} // namespace

QString AnnouncementSettings::Key(Kind kind) {
    return QLatin1String(Keys[int(kind)]);
}

void AnnouncementSettings::Load(const QString& iniPath) {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(Group);
    for (int i = 0; i < KindCount; ++i)
        On[size_t(i)] = ini.value(QLatin1String(Keys[i]), true).toBool();
}

bool AnnouncementSettings::Save(const QString& iniPath) const {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(Group);
    for (int i = 0; i < KindCount; ++i)
        ini.setValue(QLatin1String(Keys[i]), On[size_t(i)]);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}
