/*
 * Reads and writes the three audit thresholds in the ini file's "Audit" group through QSettings,
 * clamping each value read into the range the dialog offers; Save writes them as they are.
 */
#include "AuditSettings.h"

#include <QSettings>
#include <algorithm>

namespace {
const QString Group = QStringLiteral("Audit");
const QString ShortKey = QStringLiteral("ShortPercent");
const QString LongKey = QStringLiteral("LongPercent");
const QString SilentKey = QStringLiteral("SilentMedians");

// A value that is not a number falls back to the default before clamping; e.g. ShortPercent=5
// reads as 10, ShortPercent=abc as 60.
int read(const QSettings& ini, const QString& key, int fallback, int low, int high) {
    bool ok = false;
    const int v = ini.value(key, fallback).toInt(&ok);
    return std::clamp(ok ? v : fallback, low, high);
}
} // namespace

void AuditSettings::Load(const QString& iniPath) {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(Group);
    // A default-constructed AuditThresholds supplies the fallbacks, so missing keys keep those
    // values.
    const AuditThresholds defaults;
    Thresholds.shortPercent =
        read(ini, ShortKey, defaults.shortPercent, MinShortPercent, MaxShortPercent);
    Thresholds.longPercent =
        read(ini, LongKey, defaults.longPercent, MinLongPercent, MaxLongPercent);
    Thresholds.silentMedians =
        read(ini, SilentKey, defaults.silentMedians, MinSilentMedians, MaxSilentMedians);
}

bool AuditSettings::Save(const QString& iniPath) const {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(Group);
    ini.setValue(ShortKey, Thresholds.shortPercent);
    ini.setValue(LongKey, Thresholds.longPercent);
    ini.setValue(SilentKey, Thresholds.silentMedians);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}
