#include "ConnectionChoice.h"

#include "DbOpenError.h"
#include "TDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <stdexcept>

QString ConnectionChoice::FilePath(const QString& workingDirectory) {
    return QDir(workingDirectory).filePath(QStringLiteral("Kartello.ini"));
}

ConnectionChoice ConnectionChoice::FromFile(const QString& iniPath) {
    ConnectionChoice choice;
    // QSettings would make nothing of a missing file either, but would not
    // tell it from an empty one.
    if (!QFileInfo::exists(iniPath))
        return choice;
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Server"));
    choice.host = ini.value(QStringLiteral("host")).toString().trimmed();
    choice.port = ini.value(QStringLiteral("port"), 0).toInt();
    choice.database = ini.value(QStringLiteral("database")).toString().trimmed();
    choice.user = ini.value(QStringLiteral("user")).toString().trimmed();
    choice.server = !choice.host.isEmpty();
    return choice;
}

void ConnectionChoice::AddOptions(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("server"),
                      QCoreApplication::translate("ConnectionChoice",
                                                  "Datenbank-Server statt der Datei-Datenbank"),
                      QStringLiteral("host[:port]/database")});
    parser.addOption({QStringLiteral("user"),
                      QCoreApplication::translate("ConnectionChoice", "Benutzer am Server"),
                      QStringLiteral("name")});
    parser.addOption({QStringLiteral("file"),
                      QCoreApplication::translate(
                          "ConnectionChoice", "Die Datei-Datenbank, auch wenn Kartello.ini "
                                              "einen Server nennt")});
}

void ConnectionChoice::applyArguments(const QCommandLineParser& parser) {
    if (parser.isSet(QStringLiteral("server"))) {
        static const QRegularExpression form(QStringLiteral("^([^:/]+)(?::(\\d+))?/([^/]+)$"));
        const QString text = parser.value(QStringLiteral("server")).trimmed();
        const QRegularExpressionMatch m = form.match(text);
        if (!m.hasMatch())
            throw std::invalid_argument(
                QCoreApplication::translate("ConnectionChoice",
                                            "--server %1: erwartet wird Host[:Port]/Datenbank")
                    .arg(text)
                    .toStdString());
        server = true;
        host = m.captured(1);
        port = m.captured(2).toInt();
        database = m.captured(3);
    }
    if (parser.isSet(QStringLiteral("user")))
        user = parser.value(QStringLiteral("user"));
    if (parser.isSet(QStringLiteral("file")))
        server = false;
}

QString ConnectionChoice::describe() const {
    QString text = host;
    if (port > 0)
        text += QLatin1Char(':') + QString::number(port);
    text += QLatin1Char('/') + database;
    return user.isEmpty() ? text : user + QLatin1Char('@') + text;
}

void ConnectionChoice::openServer(TDatabase& db) const {
    try {
        // No password: the client library finds it in ~/.pgpass or PGPASSWORD.
        db.openServer(QStringLiteral("QPSQL"), host, port, database, user, QString());
    } catch (const DbOpenError& e) {
        throw DbOpenError(describe() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}
