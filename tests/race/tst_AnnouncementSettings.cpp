/*
 * Tests that AnnouncementSettings keeps every switch on when the ini file is missing and creates
 * no file, and that Save then Load brings the switches back unchanged. The second test also checks
 * that a Server value already in the file survives the save.
 */
#include "AnnouncementSettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The announcement switches live in Kartello.ini beside the server
// connection, which they must leave as it was.
class tst_AnnouncementSettings : public QObject {
    Q_OBJECT
private slots:
    void missingFileLeavesAllOn();
    void roundTripKeepsTheServerGroup();
};

void tst_AnnouncementSettings::missingFileLeavesAllOn() {
    QTemporaryDir dir;
    AnnouncementSettings a;
    // Every switch is cleared first, so the check below passes only if Load turns each one back
    // on.
    a.On.fill(false);
    a.Load(dir.filePath("Kartello.ini"));
    for (bool on : a.On)
        QVERIFY(on);
    QVERIFY(!QFile::exists(dir.filePath("Kartello.ini"))); // reading writes nothing
}

void tst_AnnouncementSettings::roundTripKeepsTheServerGroup() {
    QTemporaryDir dir;
    const QString ini = dir.filePath("Kartello.ini");
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("Server/host", "club.example");
    }
    AnnouncementSettings a;
    a.Set(AnnouncementSettings::Kind::BestLap, false);
    a.Set(AnnouncementSettings::Kind::Winner, false);
    QVERIFY(a.Save(ini));
    AnnouncementSettings b;
    b.Load(ini);
    QCOMPARE(b.On, a.On);
    QVERIFY(!b.IsOn(AnnouncementSettings::Kind::BestLap));
    // Record was never switched off, so it stays on after the round trip.
    QVERIFY(b.IsOn(AnnouncementSettings::Kind::Record));
    QSettings s(ini, QSettings::IniFormat);
    QCOMPARE(s.value("Server/host").toString(), QStringLiteral("club.example"));
    QCOMPARE(s.value("Announcements/BestLap").toBool(), false);
}

QTEST_GUILESS_MAIN(tst_AnnouncementSettings)
#include "tst_AnnouncementSettings.moc"
