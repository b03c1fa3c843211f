// The choice of database from any Kartello.ini and any command line: a
// server that is taken has a host, a port in range and a database, and both
// places take the same forms with the same meaning. A server the ini names
// is written as --server host[:port]/database and gives the same server; a
// --server that is taken, written into an ini, gives it back from there.
// What neither can use is refused with a message, never half taken.
#include "FuzzInput.h"

#include "ConnectionChoice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <stdexcept>

namespace {
// Texts from what host names, paths, ports and ini files are made of.
QString piece(FuzzInput& in, int max) {
    static const char16_t alphabet[] = u"abcpg0123456789/:.,;=#@\"\\[] \t\n-_x";
    const int n = static_cast<int>(in.range(0, max));
    QString s;
    for (int i = 0; i < n && !in.empty(); ++i) {
        const uint8_t kind = in.byte();
        s += kind < 230 ? QChar(alphabet[kind % (sizeof alphabet / sizeof alphabet[0] - 1)])
                        : QChar(static_cast<char16_t>(in.u16()));
    }
    return s;
}

bool sameServer(const ConnectionChoice& a, const ConnectionChoice& b) {
    return a.host == b.host && a.port == b.port && a.database == b.database;
}

// A server that is taken is one of the forms both places accept.
void requireUsable(const ConnectionChoice& c) {
    FUZZ_REQUIRE(c.server && c.fault.isEmpty());
    FUZZ_REQUIRE(!c.host.isEmpty() && !c.database.isEmpty());
    FUZZ_REQUIRE(c.port >= 0 && c.port <= 65535);
    FUZZ_REQUIRE(ConnectionChoice::Refusal(c.host, c.port > 0 ? QString::number(c.port) : QString(),
                                           c.database)
                     .isEmpty());
    ConnectionChoice again;
    try {
        again.setServer(c.serverText());
    } catch (const std::invalid_argument&) {
        FUZZ_REQUIRE(!"--server refuses a server the ini takes");
    }
    FUZZ_REQUIRE(sameServer(again, c));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_connection";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv); // lives to the end
    (void)app;
    static QTemporaryDir dir;
    static int round = 0;
    // A file of its own each round: QSettings keeps what it read of a path.
    const QString iniPath = dir.filePath(QStringLiteral("Kartello-%1.ini").arg(++round));

    FuzzInput in(data, size);
    const uint8_t setup = in.byte();
    if (setup & 1) {
        QByteArray ini;
        if (setup & 4) { // any file content
            const int n = static_cast<int>(in.range(0, 300));
            for (int i = 0; i < n && !in.empty(); ++i)
                ini += static_cast<char>(in.byte());
        } else {
            ini = "[Server]\nhost=" + piece(in, 30).toUtf8() + "\nport=" + piece(in, 8).toUtf8() +
                  "\ndatabase=" + piece(in, 12).toUtf8() + "\nuser=" + piece(in, 8).toUtf8() + "\n";
        }
        QFile f(iniPath);
        if (f.open(QIODevice::WriteOnly))
            f.write(ini);
    }

    ConnectionChoice choice = ConnectionChoice::FromFile(iniPath);
    if (choice.server && choice.fault.isEmpty())
        requireUsable(choice);
    FUZZ_REQUIRE(choice.server || choice.fault.isEmpty());
    const ConnectionChoice fromIni = choice;

    QStringList args{QStringLiteral("kartello")};
    const int count = static_cast<int>(in.range(0, 5));
    for (int i = 0; i < count; ++i) {
        switch (in.byte() % 5) {
        case 0:
            args << QStringLiteral("--server") << piece(in, 30);
            break;
        case 1:
            args << QStringLiteral("--server=") + piece(in, 30);
            break;
        case 2:
            args << QStringLiteral("--user") << piece(in, 8);
            break;
        case 3:
            args << QStringLiteral("--file");
            break;
        default:
            args << piece(in, 10);
            break;
        }
    }
    QCommandLineParser parser;
    ConnectionChoice::AddOptions(parser);
    if (parser.parse(args)) {
        bool refused = false;
        try {
            choice.applyArguments(parser);
        } catch (const std::invalid_argument& e) {
            refused = true;
            FUZZ_REQUIRE(parser.isSet(QStringLiteral("server")));
            FUZZ_REQUIRE(std::string(e.what()).find("--server") != std::string::npos);
        }
        if (!refused) {
            if (parser.isSet(QStringLiteral("file"))) {
                FUZZ_REQUIRE(!choice.server);
            } else if (parser.isSet(QStringLiteral("server"))) {
                requireUsable(choice);
                // The same server written into Kartello.ini reads back as itself.
                const QString written = iniPath + QStringLiteral(".back");
                {
                    QSettings ini(written, QSettings::IniFormat);
                    ini.setValue(QStringLiteral("Server/host"), choice.host);
                    if (choice.port > 0)
                        ini.setValue(QStringLiteral("Server/port"), choice.port);
                    ini.setValue(QStringLiteral("Server/database"), choice.database);
                }
                const ConnectionChoice back = ConnectionChoice::FromFile(written);
                FUZZ_REQUIRE(back.server && back.fault.isEmpty());
                FUZZ_REQUIRE(sameServer(back, choice));
                QFile::remove(written);
            } else {
                FUZZ_REQUIRE(choice.server == fromIni.server && sameServer(choice, fromIni) &&
                             choice.fault == fromIni.fault);
            }
        }
    }
    QFile::remove(iniPath);
    return 0;
}
