#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <cstdint>

// The board's settings in Kartello.ini (group [Board]): whether the page is
// served, on which port, and whether on the club network or only on this
// computer; and where the board window was left (its screen, geometry and
// full-screen state). The 144-byte settings file has no room for them and
// stays as it is. Value type; read and written on the GUI thread.
struct BoardSettings {
    static constexpr quint16 DefaultPort = 8080;

    bool enabled = false;
    quint16 port = DefaultPort;
    bool clubNetwork = false; // listen on every interface, not only 127.0.0.1
    // The board window.
    bool windowOpen = false;
    QString windowScreen;
    QByteArray windowGeometry;
    bool windowFullScreen = false;

    static BoardSettings Load(const QString& iniPath);
    void Save(const QString& iniPath) const;

    QHostAddress ListenAddress() const {
        return clubNetwork ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
    }
    // The address a driver types: this computer's first network address on
    // the club network, 127.0.0.1 otherwise.
    QString PageUrl(quint16 boundPort) const;
};
