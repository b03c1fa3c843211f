/*
 * Stores five lap records in a fresh database and builds the report "Bahnrekorde" for one lap
 * length from them, checking its title, header, CSV bytes and printed PDF. Only unstruck records
 * of the chosen length count: for each mode an "Alle" row with the fastest lap, then one row per
 * lane in lane order. The German locale set before any test gives the decimal comma and the
 * day.month.year dates. A length without records still yields one row per mode.
 */
#include "BandedReportRenderer.h"
#include "PdfWords.h"
#include "ReportCsv.h"
#include "TDatabase.h"
#include "TQRRecords.h"
#include "TrackRecords.h"

#include <QLocale>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

// The report "Bahnrekorde" from a real database: heats before training, the
// track's record first, then every lane that has one; printed and as CSV.
class tst_TQRRecords : public QObject {
    Q_OBJECT
private slots:
    // The lap length 10000 then shows as "10,00 m" and the record date as "12.12.26 20:15".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void recordsOfOneTrack();
};

void tst_TQRRecords::recordsOfOneTrack() {
    QTemporaryDir dir;
    TDatabase db;
    db.open(dir.path());
    db.CheckDatabase();
    // Every record of the evening: same car, date and race table.
    auto row = [](TrackRecords::Mode mode, int32_t length, int track, int32_t ms,
                  const QString& who, bool struck = false) {
        // Everything but mode, length, lane, time and driver is the same for each record; the full
        // name is the short name with " Name" added, as the CSV shows.
        TrackRecords::Row r;
        r.mode = mode;
        r.lapLength = length;
        r.track = track;
        r.lapTime = ms;
        r.shortName = who;
        r.name = who + QStringLiteral(" Name");
        r.car = QStringLiteral("Ferrari");
        r.datum = QDateTime(QDate(2026, 12, 12), QTime(20, 15));
        r.tabName = QStringLiteral("Winterpokal");
        r.struck = struck;
        return r;
    };
    using M = TrackRecords::Mode;
    // Lane 1: Cy's 7000 ms would beat Al's 7600 but is struck, so Al holds the lane and Bea's 7412
    // is the fastest heat overall; Eve's lap is on the 12000 length and must not appear.
    TrackRecords::Store(db, {row(M::Heat, 10000, 2, 7412, "Bea"), row(M::Heat, 10000, 1, 7600, "Al"),
                             row(M::Heat, 10000, 1, 7000, "Cy", true), // struck
                             row(M::Training, 10000, 3, 6990, "Dan"),
                             row(M::Heat, 12000, 1, 5000, "Eve")}); // another track
    const Report report = TQRRecords::Build(db, 10000, QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    QCOMPARE(report.Title, QStringLiteral("Bahnrekorde"));
    QCOMPARE(report.Headers.front().Text, QStringLiteral("Rundenlänge 10,00 m"));
    // Times in milliseconds print as m:ss.mmm, for example 7412 as 0:07.412; heats come before
    // training, each headed by its "Alle" row, and lanes without a record (lane 3 in heats, lanes
    // 1 and 2 in training) get no row.
    QCOMPARE(ReportCsv::Bytes(report),
             QByteArray("Wertung;Bahn;Zeit;Fahrer;Name;Fahrzeug;Datum;Rennen\r\n"
                        "Rennen;Alle;0:07.412;Bea;Bea Name;Ferrari;12.12.26 20:15;Winterpokal\r\n"
                        "Rennen;1;0:07.600;Al;Al Name;Ferrari;12.12.26 20:15;Winterpokal\r\n"
                        "Rennen;2;0:07.412;Bea;Bea Name;Ferrari;12.12.26 20:15;Winterpokal\r\n"
                        "Training;Alle;0:06.990;Dan;Dan Name;Ferrari;12.12.26 20:15;Winterpokal\r\n"
                        "Training;3;0:06.990;Dan;Dan Name;Ferrari;12.12.26 20:15;Winterpokal\r\n"));

    const QString path = dir.filePath("records.pdf");
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        QVERIFY(BandedReportRenderer(report).Print(writer));
    }
    const PdfText pdf = readPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QVERIFY(!pdf.find("Bahnrekorde").empty());
    // Bea's 0:07.412 is printed twice: in the heats' "Alle" row and in lane 2's row.
    QCOMPARE(int(pdf.find("0:07.412").size()), 2);
    QVERIFY(pdf.find("Cy").empty());
    QVERIFY(pdf.find("Eve").empty());

    // An empty track still prints its two sections.
    const Report none = TQRRecords::Build(db, 99000);
    QCOMPARE(int(none.Rows.size()), 2);
}

QTEST_MAIN(tst_TQRRecords)
#include "tst_TQRRecords.moc"
