#include "DataLocation.h"
#include "ScopedCapabilityDrop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Where the program keeps its data: an installed copy in the user's folder,
// never under its prefix; any other copy in its working directory; --data
// wherever it says. Whether a folder can be written never changes the choice.
class tst_DataLocation : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void choice_data();
    void choice();
    void chosenFolderIsCreated();
    void folderThatCannotBeCreated();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString path(const QString& name) const { return m_root->filePath(name); }
};

void tst_DataLocation::init() {
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // A prefix with its bin and share folders, a build tree, the track's
    // folder, and a home.
    for (const char* dir : {"usr/bin", "usr/share/kartello", "src/build/src/app", "track",
                            "home/.local/share/kartello"})
        QVERIFY(QDir().mkpath(path(QLatin1String(dir))));
    // /bin is /usr/bin on a merged system; the executable may be seen through it.
    QVERIFY(QFile::link(path("usr/bin"), path("bin")));
}

void tst_DataLocation::cleanup() {
    // Give the folders back their write permission so they can be removed.
    for (const char* dir : {"usr/bin", "usr", "track"})
        QFile::setPermissions(path(QLatin1String(dir)), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner);
    m_root.reset();
}

void tst_DataLocation::choice_data() {
    QTest::addColumn<QString>("executableDir");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("readOnly"); // the prefix and the track's folder
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("assetDir");

    const int portable = int(DataLocation::Kind::Portable);
    const int installed = int(DataLocation::Kind::Installed);
    const int chosen = int(DataLocation::Kind::Chosen);
    for (bool readOnly : {false, true}) {
        const char* rw = readOnly ? " (read-only)" : " (writable, as root)";
        QTest::addRow("installed%s", rw) << "usr/bin" << "" << readOnly << installed
                                         << "home/.local/share/kartello" << "usr/share/kartello";
        QTest::addRow("installed, seen through a link%s", rw)
            << "bin" << "" << readOnly << installed << "home/.local/share/kartello"
            << "usr/share/kartello";
        QTest::addRow("build tree%s", rw)
            << "src/build/src/app" << "" << readOnly << portable << "track" << "track";
    }
    // A copy on a stick, started from its own folder: everything beside it.
    QTest::newRow("stick") << "track" << "" << false << portable << "track" << "track";
    QTest::newRow("--data, installed")
        << "usr/bin" << "club" << false << chosen << "track/club" << "usr/share/kartello";
    QTest::newRow("--data, build tree")
        << "src/build/src/app" << "../home/evening" << false << chosen << "home/evening"
        << "track";
}

void tst_DataLocation::choice() {
    QFETCH(QString, executableDir);
    QFETCH(QString, chosen);
    QFETCH(bool, readOnly);
    QFETCH(int, kind);
    QFETCH(QString, dataDir);
    QFETCH(QString, assetDir);

    if (readOnly)
        for (const char* dir : {"usr/bin", "usr", "track"})
            QVERIFY(QFile::setPermissions(path(QLatin1String(dir)),
                                          QFile::ReadOwner | QFile::ExeOwner));
    DataLocation::Facts facts;
    facts.chosenDir = chosen;
    facts.executableDir = path(executableDir);
    facts.installedBinDir = path("usr/bin/");
    facts.installedAssetDir = path("usr/share/kartello");
    facts.workingDir = path("track");
    facts.userDataDir = path("home/.local/share/kartello");

    const DataLocation location = DataLocation::Choose(facts);
    QCOMPARE(int(location.kind()), kind);
    QCOMPARE(location.DataDir(), path(dataDir));
    QCOMPARE(location.AssetDir(), path(assetDir));
}

void tst_DataLocation::chosenFolderIsCreated() {
    DataLocation::Facts facts;
    facts.chosenDir = QStringLiteral("season/2026");
    facts.workingDir = path("track");
    const DataLocation location = DataLocation::Choose(facts);
    QVERIFY(!QFileInfo::exists(location.DataDir()));
    QString error;
    QVERIFY(location.Create(&error));
    QVERIFY(QFileInfo(path("track/season/2026")).isDir());
    QVERIFY(error.isEmpty());
    QVERIFY(location.Create()); // there already
}

void tst_DataLocation::folderThatCannotBeCreated() {
    QVERIFY(QFile::setPermissions(path("track"), QFile::ReadOwner | QFile::ExeOwner));
    DataLocation::Facts facts;
    facts.chosenDir = QStringLiteral("evening");
    facts.workingDir = path("track");
    const DataLocation location = DataLocation::Choose(facts);
#ifdef Q_OS_LINUX
    // Root would create it all the same.
    ScopedCapabilityDrop asUser({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH});
#endif
    QString error;
    QVERIFY(!location.Create(&error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path("track/evening"))), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_DataLocation)
#include "tst_DataLocation.moc"
