#include "DbTestSupport.h"
#include "NumberedRows.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <cstdio>

// Two programs on one database file (a club's second computer on a shared
// folder, or two windows by mistake) take new numbers at the same moment.
// The stations are real processes, as they would be: this test program
// starts copies of itself that each make rows as fast as they can. Checked
// by the rows in the file: every row arrived, no number twice.
namespace {
constexpr int kPerStation = 30;
constexpr int kStations = 3;
const char kStationFile[] = "KARTELLO_STATION_FILE";
const char kStationKind[] = "KARTELLO_STATION_KIND";
const char kStationGo[] = "KARTELLO_STATION_GO";

// One station: its rows, then 0, or 1 with the first error on stderr.
int station(const QString& file, int kind, const QString& go) {
    // All stations open the file first and then start together.
    TDatabase db;
    QString error;
    db.setErrorReporter([&](const std::exception& e) {
        if (error.isEmpty())
            error = QString::fromUtf8(e.what());
    });
    try {
        db.openFile(file);
        QDeadlineTimer patience(60000);
        while (!QFileInfo::exists(go) && !patience.hasExpired())
            QThread::msleep(1);
        for (int i = 0; i < kPerStation && error.isEmpty(); ++i)
            NumberedRows::make(db, kind);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return error.isEmpty() ? 0 : 1;
}
} // namespace

class tst_TwoProcesses : public QObject {
    Q_OBJECT
private slots:
    void numbersAreNeverHandedOutTwice_data();
    void numbersAreNeverHandedOutTwice();
};

void tst_TwoProcesses::numbersAreNeverHandedOutTwice_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("number");
    QTest::newRow("RaceID of recorded heats") << 0 << "races"
                                              << "raceid";
    QTest::newRow("TabID of new race tables") << 1 << "tabnames"
                                              << "tabid";
    QTest::newRow("TourID of new tournaments") << 2 << "tournaments"
                                               << "tourid";
}

void tst_TwoProcesses::numbersAreNeverHandedOutTwice() {
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(QString, number);
    EngineDatabase file;
    QVERIFY(file.openEmpty(TestEngine::SQLite).isEmpty());
    const QString path = file.db.database().databaseName();

    const QString go = file.dir.filePath(QStringLiteral("go"));
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int s = 0; s < kStations; ++s) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kStationFile, path);
        env.insert(kStationKind, QString::number(kind));
        env.insert(kStationGo, go);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p->waitForStarted());
        stations.push_back(std::move(p));
    }
    QFile start(go);
    QVERIFY(start.open(QIODevice::WriteOnly));
    start.close();
    for (auto& p : stations) {
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                 p->readAllStandardError().constData());
    }

    QSqlQuery q = file.db.exec(
        QStringLiteral("select count(*), count(distinct %1), max(%1) from %2").arg(number, table));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), kStations * kPerStation);
    QCOMPARE(q.value(1).toInt(), kStations * kPerStation);
    QCOMPARE(q.value(2).toInt(), kStations * kPerStation);
}

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale("de_DE"));
    if (qEnvironmentVariableIsSet(kStationFile)) {
        QCoreApplication app(argc, argv);
        return station(qEnvironmentVariable(kStationFile),
                       qEnvironmentVariableIntValue(kStationKind),
                       qEnvironmentVariable(kStationGo));
    }
    QCoreApplication app(argc, argv);
    tst_TwoProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TwoProcesses.moc"
