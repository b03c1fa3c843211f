/*
 * Reads and writes the board's options in the INI file's Board group and builds the address under
 * which the page is reached. Load takes the default for any missing key and replaces a port
 * outside 1..65535 with DefaultPort. Save writes every field and flushes the file at once.
 */
#include "BoardSettings.h"

#include <QNetworkInterface>
#include <QSettings>

BoardSettings BoardSettings::Load(const QString& iniPath) {
    BoardSettings s;
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Board"));
    s.enabled = ini.value(QStringLiteral("enabled"), false).toBool();
    const int port = ini.value(QStringLiteral("port"), DefaultPort).toInt();
    // A stored 0 or 70000 gives DefaultPort, so a bad entry never reaches the listener.
    s.port = port >= 1 && port <= 65535 ? quint16(port) : DefaultPort;
    s.clubNetwork = ini.value(QStringLiteral("clubNetwork"), false).toBool();
    s.windowOpen = ini.value(QStringLiteral("windowOpen"), false).toBool();
    // A missing screen name or geometry loads as empty.
    s.windowScreen = ini.value(QStringLiteral("windowScreen")).toString();
    s.windowGeometry = ini.value(QStringLiteral("windowGeometry")).toByteArray();
    s.windowFullScreen = ini.value(QStringLiteral("windowFullScreen"), false).toBool();
    return s;
}

void BoardSettings::Save(const QString& iniPath) const {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Board"));
    ini.setValue(QStringLiteral("enabled"), enabled);
    ini.setValue(QStringLiteral("port"), int(port));
    ini.setValue(QStringLiteral("clubNetwork"), clubNetwork);
    ini.setValue(QStringLiteral("windowOpen"), windowOpen);
    ini.setValue(QStringLiteral("windowScreen"), windowScreen);
    ini.setValue(QStringLiteral("windowGeometry"), windowGeometry);
    ini.setValue(QStringLiteral("windowFullScreen"), windowFullScreen);
    ini.endGroup();
    // sync writes the file before Save returns rather than when ini goes out of scope.
    ini.sync();
}

QString BoardSettings::PageUrl(quint16 boundPort) const {
    // Without the club network the page is reached only on this machine.
    QString host = QStringLiteral("127.0.0.1");
    if (clubNetwork) {
        for (const QNetworkInterface& nif : QNetworkInterface::allInterfaces()) {
            const auto flags = nif.flags();
            // Interfaces that are down, not running or loopback are skipped.
            if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
                (flags & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry& e : nif.addressEntries()) {
                if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                    host = e.ip().toString();
                    break;
                }
            }
            if (host != QLatin1String("127.0.0.1"))
                break;
        }
    }
    return QStringLiteral("http://%1:%2/").arg(host).arg(boundPort);
}
