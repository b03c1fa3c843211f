/*
 * Decides whether the program opens the file database or a PostgreSQL server. It reads the
 * [Server] group of Kartello.ini and then applies the --server, --user and --file options on top.
 * Refusal checks both sources by the same rules. FromFile keeps a refused ini entry in fault so
 * that openServer can report it later, while setServer throws at once. serverText and describe
 * rebuild the choice as text, for the command-line form and for messages.
 */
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

namespace {
// An empty text counts as printable; callers check for emptiness separately.
bool printable(const QString& text) {
    for (const QChar c : text) {
        if (!c.isPrint())
            return false;
    }
    return true;
}

// A value as written in the ini file: QSettings splits an unquoted value at
// commas (libpq takes "a,b" as two hosts to try), so a list is joined back.
QString iniText(const QSettings& ini, const QString& key) {
    const QVariant value = ini.value(key);
    const QString text = value.typeId() == QMetaType::QStringList
                             ? value.toStringList().join(QLatin1Char(','))
                             : value.toString();
    return text.trimmed();
}
} // namespace

QString ConnectionChoice::Refusal(const QString& host, const QString& port,
                                  const QString& database) {
    // Host, port and database are checked in that order, and only the first refusal is returned.
    if (host.isEmpty())
        return QCoreApplication::translate(
            "ConnectionChoice", "Es fehlt der Server (Rechnername, Adresse oder Socket-Ordner).");
    // A colon in the host is refused because it would be the port separator; a slash is allowed
    // only at the start, as in a socket folder like /run/postgresql.
    if (!printable(host) || host.contains(QLatin1Char(':')) ||
        (host.contains(QLatin1Char('/')) && !host.startsWith(QLatin1Char('/'))))
        return QCoreApplication::translate(
                   "ConnectionChoice",
                   "„%1“ ist kein Server: erwartet wird ein Rechnername, eine Adresse oder der "
                   "Socket-Ordner als voller Pfad (/run/postgresql); der Port folgt nach einem "
                   "Doppelpunkt.")
            .arg(host);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    // The regex caps the text at five digits before toInt runs, and the range check then refuses 0
    // and values like 70000; "007" passes as 7.
    if (!port.isEmpty() &&
        (!digits.match(port).hasMatch() || port.toInt() < 1 || port.toInt() > 65535))
        return QCoreApplication::translate("ConnectionChoice",
                                           "Der Port „%1“ ist keine Zahl von 1 bis 65535.")
            .arg(port);
    if (database.isEmpty())
        return QCoreApplication::translate("ConnectionChoice", "Es fehlt der Name der Datenbank.");
    if (!printable(database) || database.contains(QLatin1Char('/')))
        return QCoreApplication::translate("ConnectionChoice",
                                           "„%1“ ist kein Name einer Datenbank.")
            .arg(database);
    return QString();
}

void ConnectionChoice::setServer(const QString& text) {
    // The database follows the last "/", so a socket folder may hold more.
    const QString trimmed = text.trimmed();
    // Example: "/run/postgresql/kartello" splits at the last slash into address "/run/postgresql"
    // and name "kartello"; "clubpc:5432/kartello" gives host "clubpc" and port "5432".
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    const QString address = slash < 0 ? trimmed : trimmed.left(slash);
    const QString name = slash < 0 ? QString() : trimmed.mid(slash + 1).trimmed();
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    const QString hostText = (colon < 0 ? address : address.left(colon)).trimmed();
    // "host:" names no port: refused as one that is not a number.
    const QString portText = colon < 0 ? QString() : address.mid(colon + 1).trimmed();
    QString why = Refusal(hostText, portText, name);
    // Refusal treats an empty port as the default, so a colon with nothing after it needs this
    // extra check.
    if (why.isEmpty() && colon >= 0 && portText.isEmpty())
        why = QCoreApplication::translate("ConnectionChoice",
                                          "Der Port „%1“ ist keine Zahl von 1 bis 65535.")
                  .arg(portText);
    if (!why.isEmpty())
        throw std::invalid_argument(
            QCoreApplication::translate("ConnectionChoice",
                                        "--server %1: erwartet wird Host[:Port]/Datenbank. %2")
                .arg(text, why)
                .toStdString());
    server = true;
    // A valid --server replaces the ini choice entirely, so a fault from a bad ini entry no longer
    // applies.
    fault.clear();
    host = hostText;
    // An empty port text converts to 0, the client library's default.
    port = portText.toInt();
    database = name;
}

ConnectionChoice ConnectionChoice::FromFile(const QString& iniPath) {
    ConnectionChoice choice;
    // QSettings would make nothing of a missing file either, but would not
    // tell it from an empty one.
    if (!QFileInfo::exists(iniPath))
        return choice;
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Server"));
    choice.host = iniText(ini, QStringLiteral("host"));
    const QString portText = iniText(ini, QStringLiteral("port"));
    choice.database = iniText(ini, QStringLiteral("database"));
    choice.user = iniText(ini, QStringLiteral("user"));
    // Without a host, the other keys are ignored and no fault is recorded, whatever they hold.
    choice.server = !choice.host.isEmpty();
    if (!choice.server)
        return choice;
    const QString why = Refusal(choice.host, portText, choice.database);
    // On a refusal, port stays 0 and the choice still says server, so openServer is what stops it;
    // the message is prefixed by the file name and group.
    if (why.isEmpty())
        choice.port = portText.toInt();
    else
        choice.fault = QFileInfo(iniPath).fileName() + QStringLiteral(" [Server]: ") + why;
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
                      QCoreApplication::translate("ConnectionChoice",
                                                  "Die Datei-Datenbank, auch wenn Kartello.ini "
                                                  "einen Server nennt")});
}

void ConnectionChoice::applyArguments(const QCommandLineParser& parser) {
    // Order matters: --server is applied first, so --file given together with it still ends on the
    // file database, with host and the rest left set but unused.
    if (parser.isSet(QStringLiteral("server")))
        setServer(parser.value(QStringLiteral("server")));
    if (parser.isSet(QStringLiteral("user")))
        user = parser.value(QStringLiteral("user"));
    if (parser.isSet(QStringLiteral("file")))
        server = false;
}

QString ConnectionChoice::serverText() const {
    QString text = host;
    // Port 0 is left out, giving "clubpc/kartello" rather than "clubpc:0/kartello", which
    // setServer would refuse.
    if (port > 0)
        text += QLatin1Char(':') + QString::number(port);
    return text + QLatin1Char('/') + database;
}

QString ConnectionChoice::describe() const {
    // With user "rennleitung" this gives "rennleitung@clubpc:5432/kartello".
    return user.isEmpty() ? serverText() : user + QLatin1Char('@') + serverText();
}

void ConnectionChoice::openServer(TDatabase& db) const {
    // A fault from the ini file is thrown before any connection attempt.
    if (!fault.isEmpty())
        throw DbOpenError(fault);
    try {
        // No password: the client library finds it in ~/.pgpass or PGPASSWORD.
        db.openServer(QStringLiteral("QPSQL"), host, port, database, user, QString());
    } catch (const DbOpenError& e) {
        // The error is rewrapped so the operator sees which server failed, in front of the
        // engine's message.
        throw DbOpenError(describe() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}
