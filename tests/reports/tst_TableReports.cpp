/*
 * Checks the five table reports against a ranked fixture race table: the rows each report picks
 * and their order, the printed PDF, where the page header's words land beside the logo, and the
 * exact CSV bytes. Before each test, init opens a fresh counted database, fills it through the
 * fixture and ranks it. cleanup then drops that database. The data-driven tests carry a Builder
 * per row and call it with that database and the fixed input(). printed renders a report through
 * BandedReportRenderer into a 1200 dpi PDF and reads it back as positioned words, which the checks
 * compare by coordinates.
 */
#include "BandedReportRenderer.h"
#include "DbTestSupport.h"
#include "PdfWords.h"
#include "RaceTableFixture.h"
#include "Places.h"
#include "ReportCsv.h"
#include "TQRPlaces.h"
#include "TQRRuns.h"
#include "TQRTotal.h"
#include "TQRTracks.h"
#include "TQRTurnier.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QGuiApplication>
#include "LapCorrections.h"

#include <QTest>
#include <functional>

using Builder = std::function<Report(const TDatabase&, const TableReportInput&)>;
// Registers the std::function alias with the meta-type system, so QTest::addColumn<Builder> and
// QFETCH can carry a report builder as a row of test data.
Q_DECLARE_METATYPE(Builder)

namespace RTF = RaceTableFixture;

// The five reports of the table administration, built from a stored race
// table: the rows they pick, what a 1200 dpi PDF of them shows and how big,
// and their CSV files.
class tst_TableReports : public QObject {
    Q_OBJECT
public:
    // The engine this instance runs against; initTestCase skips every test when engineMissing
    // gives a reason.
    explicit tst_TableReports(TestEngine engine) : m_engine(engine) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void printsItsRowsReadably_data();
    void printsItsRowsReadably();
    void longTitlesStayClearOfTheLogo_data();
    void longTitlesStayClearOfTheLogo();
    void csvHasTheColumnsAndRowsAsPrinted_data();
    void csvHasTheColumnsAndRowsAsPrinted();
    void correctedRunIsMarkedAndListed();

private:
    TableReportInput input() const;
    // The report as a 1200 dpi PDF, read back word by word.
    PdfText printed(const Report& report) const;

    // Owns the per-test database and the directory that printed() writes into.
    TestEngine m_engine;
    std::unique_ptr<EngineDatabase> m_r;
    // Points into m_r; cleanup nulls it before m_r is released, so it never dangles.
    TDatabase* m_db = nullptr;
};

void tst_TableReports::initTestCase() {
    const QString why = engineMissing(m_engine);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    // The expected texts use German formats, such as "11,50" with a decimal comma and
    // "14.03.2004". The default locale is set before any report is built so the output matches
    // them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// Each test starts from its own database, so a correction stored by one test never reaches
// another. If the database can't be opened, the test is skipped rather than failed.
void tst_TableReports::init() {
    const QString why = openCountedDatabase(m_r, m_engine);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    m_db = &m_r->db;
    RTF::fill(*m_db);
    // Ranks the table drivers, run 1 and the tournament, in that order. The reports read the
    // places and points these rankings store, so each must succeed.
    QVERIFY(RankTableDrivers(*m_db, RTF::Tour, RTF::Tab));
    QVERIFY(RankRun(*m_db, RTF::Tour, RTF::Tab, 1));
    QVERIFY(RankTournament(*m_db, RTF::Tour));
}

void tst_TableReports::cleanup() {
    m_db = nullptr;
    m_r.reset();
}

// A correction of Bea's laps in run 1 (and one of Al's, undone): the places
// and Bea's lane results mark her laps and list it; Al's lane results list
// nothing.
void tst_TableReports::correctedRunIsMarkedAndListed() {
    LapCorrections::Row c;
    c.tourID = RTF::Tour;
    c.tabID = RTF::Tab;
    c.raceID = 1;
    c.heat = 2;
    c.track = 1;
    c.shortName = QStringLiteral("Bea");
    c.verb = LapCorrections::Verb::ThrowOut;
    c.passSeq = 40;
    c.reason = QStringLiteral("Strafe");
    c.who = QStringLiteral("RL");
    LapCorrections::Store(*m_db, c);
    // Reuses the same row for Al, with the same heat, lane and pass, stored as undone. Undone
    // corrections must neither mark his laps nor be listed.
    c.shortName = QStringLiteral("Al");
    c.undone = true;
    LapCorrections::Store(*m_db, c);

    TableReportInput in = input();
    // Only reports built from this input see the corrections of run 1.
    in.Corrections = CorrectionMarks::Read(*m_db, RTF::Tour, RTF::Tab, 1);
    const Report places = TQRPlaces::Build(*m_db, in);
    QStringList laps;
    // Skips the note rows, leaving "name laps" for each placed driver.
    for (const ReportRow& r : places.Rows)
        if (!r.Note)
            laps << r.Texts[TQRPlaces::Fahrer] + QLatin1Char(' ') + r.Texts[TQRPlaces::Runden];
    // Bea's laps end in an asterisk because of her throw-out, while Al's stay plain because his
    // correction was undone.
    QVERIFY2(laps.contains(QStringLiteral("Bea 11,50*")), qPrintable(laps.join(" | ")));
    QVERIFY2(laps.contains(QStringLiteral("Al 12,05")), qPrintable(laps.join(" | ")));
    // The correction list is the last row and reads "* Lauf <heat>, Bahn <lane>, <driver>: ...",
    // here heat 2 and lane 1.
    QVERIFY(places.Rows.back().Note);
    QVERIFY(places.Rows.back().Texts[0].startsWith(
        QStringLiteral("* Lauf 2, Bahn 1, Bea: gestrichen, Strafe (RL")));
    // The note is printed in the PDF as well, not only held in the rows.
    QVERIFY(!printed(places).find(QStringLiteral("Strafe")).empty());

    const Report bea = TQRTracks::Build(*m_db, in);
    QVERIFY(bea.Rows.back().Note);
    // On Bea's lane results, the second column of the first row carries the mark.
    QVERIFY(bea.Rows.front().Texts[1].endsWith(QLatin1Char('*')));
    in.ShortName = QStringLiteral("Al");
    // The same input with Al's short name builds his lane results, where no note row may appear.
    const Report al = TQRTracks::Build(*m_db, in);
    QVERIFY(std::none_of(al.Rows.begin(), al.Rows.end(), [](const ReportRow& r) { return r.Note; }));
}

// A fixed input for run 1 of the fixture table, centred on Bea. The printing time is fixed so the
// printed header doesn't depend on the clock.
TableReportInput tst_TableReports::input() const {
    TableReportInput in;
    in.TourID = RTF::Tour;
    in.TabID = RTF::Tab;
    in.RaceID = 1;
    in.ShortName = QStringLiteral("Bea");
    in.Tournament = QStringLiteral("Winterpokal");
    in.NameText = QStringLiteral("Vorlauf  [14.03.2004]");
    in.TypeText = QStringLiteral("00:03:00(hh:mm:ss)");
    in.StartText = QStringLiteral("Start: 14.03.2004 14:15");
    in.Driver = QStringLiteral("Bea Brandt");
    in.Car = QStringLiteral("Porsche");
    in.PrintedAt = QDateTime(QDate(2026, 5, 1), QTime(18, 30));
    return in;
}

PdfText tst_TableReports::printed(const Report& report) const {
    const QString path = m_r->dir.filePath(QStringLiteral("report.pdf"));
    {
        // The writer lives in its own scope, so the PDF file is finished and closed before
        // readPdfWords opens it. Every call overwrites the same report.pdf.
        QPdfWriter writer(path);
        writer.setResolution(1200);
        // A failed Print returns a PdfText carrying only an error text, and callers report that
        // error through QVERIFY2.
        if (!BandedReportRenderer(report).Print(writer)) {
            PdfText failed;
            failed.error = QStringLiteral("the PDF could not be written");
            return failed;
        }
    }
    // To look at the pages: KARTELLO_TEST_PDF_DIR keeps a copy of each.
    const QString keep = qEnvironmentVariable("KARTELLO_TEST_PDF_DIR");
    if (!keep.isEmpty())
        QFile::copy(path, QDir(keep).filePath(QStringLiteral("%1-%2.pdf")
                                                  .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                                       QString::fromLatin1(QTest::currentDataTag()))));
    return readPdfWords(path);
}

void tst_TableReports::printsItsRowsReadably_data() {
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("portrait");
    // Each row's first and last printed word, top to bottom.
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("absent");

    // Übersicht comes from UTF-8 so its umlaut survives. The runs report is printed in landscape.
    QTest::newRow("runs") << Builder(&TQRRuns::Build) << QString::fromUtf8("Übersicht") << false
                          << QList<QStringList>{{"14:15:00", "Cy"}, {"14:25:00", "Bea"}}
                          << QStringList{};
    // Dan is inactive in the race table: not among the places.
    QTest::newRow("places") << Builder(&TQRPlaces::Build) << "Platzierung" << false
                            << QList<QStringList>{{"1", "Ferrari"}, {"2", "Porsche"}, {"3", "Mini"}}
                            << QStringList{"Dan", "Zeit", "gesamt"};
    // Lane results is the only portrait report, and only lanes 2 and 3 of Bea's run appear.
    QTest::newRow("lane results") << Builder(&TQRTracks::Build) << "Ergebnisse" << true
                                  << QList<QStringList>{{"2", "00:34.123"}, {"3", "00:35.500"}}
                                  << QStringList{"Al", "Cy"};
    QTest::newRow("race standings") << Builder(&TQRTotal::Build) << "Gesamtwertung" << false
                                    << QList<QStringList>{{"1", "Bea"}, {"2", "Al"}, {"3", "Cy"}}
                                    << QStringList{"Dan"};
    // The tournament counts every driver, inactive ones too; Bea's typed
    // points put her first.
    QTest::newRow("tournament") << Builder(&TQRTurnier::Build) << "Gesamtwertung" << false
                                << QList<QStringList>{{"1", "Bea"}, {"2", "Al"}, {"3", "Dan"},
                                                      {"4", "Cy"}}
                                << QStringList{"Vorlauf"};
}

void tst_TableReports::printsItsRowsReadably() {
    QFETCH(Builder, build);
    QFETCH(QString, title);
    QFETCH(bool, portrait);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, absent);

    const Report report = build(*m_db, input());
    // The expected rows must count every report row, so none of these reports may add a note row.
    QCOMPARE(int(report.Rows.size()), rows.size());
    const PdfText pdf = printed(report);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    // Every report fits on one page, and that page is portrait exactly when it is taller than
    // wide.
    QCOMPARE(pdf.pages.size(), size_t(1));
    QCOMPARE(pdf.pages[0].height() > pdf.pages[0].width(), portrait);

    const std::vector<PdfWord> titles = pdf.find(title);
    QVERIFY(!titles.empty());
    // The title must be taller than 32 units in landscape or 16 in portrait, which keeps it well
    // above the 7 to 12 units of body text.
    QVERIFY2(titles[0].height() > (portrait ? 16 : 32), qPrintable(QString::number(titles[0].height())));

    // Each row prints on its own line, below the previous one, in body text
    // of about 10 points.
    double previousY = titles[0].yMax;
    // previousY starts at the title's bottom, so the first row must print below the title. Each
    // later row must print below the one found before it.
    for (const QStringList& expected : rows) {
        // The row: the first word below the previous row that has the row's
        // last word on its line.
        bool found = false;
        // A word such as "1" or "2" can occur many times, so each candidate is tried in turn. It
        // must lie below the previous row, with the row's last word on the same line (tops within
        // 1 unit) and to its right.
        for (const PdfWord& first : pdf.find(expected[0])) {
            if (first.yMin <= previousY)
                continue;
            for (const PdfWord& last : pdf.find(expected[1])) {
                if (qAbs(last.yMin - first.yMin) < 1 && last.xMin > first.xMin) {
                    QVERIFY2(last.height() > 7 && last.height() < 12,
                             qPrintable(QString::number(last.height())));
                    previousY = first.yMin;
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
        QVERIFY2(found, qPrintable(expected.join(' ')));
    }
    for (const QString& word : absent)
        QVERIFY2(!pdf.has(word), qPrintable(word));
    // "Seite" is expected on every report, e.g. in the page footer.
    QVERIFY(pdf.has("Seite"));
}

void tst_TableReports::longTitlesStayClearOfTheLogo_data() {
    QTest::addColumn<Builder>("build");
    QTest::newRow("runs") << Builder(&TQRRuns::Build);
    QTest::newRow("places") << Builder(&TQRPlaces::Build);
    QTest::newRow("lane results (portrait)") << Builder(&TQRTracks::Build);
    QTest::newRow("race standings") << Builder(&TQRTotal::Build);
    QTest::newRow("tournament") << Builder(&TQRTurnier::Build);
}

// Race table and tournament titles of 40 characters, the most they hold:
// every word is printed, and none in the logo's rows runs into the logo.
void tst_TableReports::longTitlesStayClearOfTheLogo() {
    QFETCH(Builder, build);
    const QString title = QStringLiteral("Wintermeisterschaft Großbahn Endlauf WWW"); // 40
    QCOMPARE(title.size(), 40);
    TableReportInput in = input();
    in.NameText = title + QStringLiteral("  [14.03.2004]");
    in.Tournament = QStringLiteral("Vereinspokal Oberschwaben Ausgabe MMXXVI"); // 40
    QCOMPARE(in.Tournament.size(), 40);
    const Report report = build(*m_db, in);
    const PdfText pdf = printed(report);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));

    // The logo at the top right of the area inside the margins, the whole
    // picture within 380 x 70 design pixels of 0.75 pt.
    const QMarginsF marginsPt = report.MarginsMm * 72 / 25.4;
    const QImage logo(QStringLiteral(":/pictures/logo.jpg"));
    QVERIFY(!logo.isNull());
    // 380 × 70 design pixels at 0.75 pt each give a 285 × 52.5 pt box. The logo is scaled into it
    // keeping its aspect ratio.
    const QSizeF fitted = QSizeF(logo.size()).scaled(QSizeF(285, 52.5), Qt::KeepAspectRatio);
    // The logo's left edge is the page width minus the right margin and the fitted width.
    const double logoLeft = pdf.pages[0].width() - marginsPt.right() - fitted.width();
    const double logoBottom = marginsPt.top() + fitted.height();

    QStringList words;
    for (const PdfWord& w : pdf.words) {
        if (w.page != 1)
            continue;
        words << w.text;
        // Only words whose top lies above the logo's bottom share its rows. They must end left of
        // the logo, with 0.5 pt of tolerance for rounding.
        if (w.yMin < logoBottom)
            QVERIFY2(w.xMax <= logoLeft + 0.5,
                     qPrintable(QStringLiteral("%1 ends at %2, the logo begins at %3")
                                    .arg(w.text)
                                    .arg(w.xMax)
                                    .arg(logoLeft)));
    }
    // Every word of the first header has to be printed, so a long title may wrap but not be cut.
    // With no header, this check finds nothing to test.
    const QString shown = report.Headers.empty() ? QString() : report.Headers[0].Text;
    for (const QString& word : shown.split(' ', Qt::SkipEmptyParts))
        QVERIFY2(words.contains(word), qPrintable(word));
    QVERIFY(words.contains(report.Title.split(' ').first()));
}

void tst_TableReports::csvHasTheColumnsAndRowsAsPrinted_data() {
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QByteArray>("csv");

    QTest::newRow("runs") << Builder(&TQRRuns::Build)
                          << QByteArray("Datum/Uhrzeit;Fahrer1;Fahrer2;Fahrer3;Fahrer4;Fahrer5;"
                                        "Fahrer6;Fahrer7;Fahrer8\r\n"
                                        "14.03.2004 14:15:00;Al;Bea;Dan;Cy;;;;\r\n"
                                        "14.03.2004 14:25:00;Al;Bea;;;;;;\r\n");
    QTest::newRow("places") << Builder(&TQRPlaces::Build)
                            << QByteArray("Platz;Fahrer;Name;Fahrzeug;Runden;Punkte\r\n"
                                          "1;Al;Al Adler;Ferrari;12,05;0\r\n"
                                          "2;Bea;Bea Brandt;Porsche;11,50;0\r\n"
                                          "3;Cy;Cy Crane;Mini;9,00;0\r\n");
    QTest::newRow("lane results")
        << Builder(&TQRTracks::Build)
        << QByteArray("Bahn;Runden;Beste Runde;Beste Speed;Gesamtspeed\r\n"
                      "2;5;00:34.123;28,30 km/h;26,50 km/h\r\n"
                      "3;5;00:35.500;28,30 km/h;26,50 km/h\r\n");
    QTest::newRow("race standings") << Builder(&TQRTotal::Build)
                                    << QByteArray(";Fahrer;Name;Fahrzeug;Runden;Punkte;Starts\r\n"
                                                  "1;Bea;Bea Brandt;Porsche;25,75;3;2\r\n"
                                                  "2;Al;Al Adler;Ferrari;25,05;0;2\r\n"
                                                  "3;Cy;Cy Crane;Mini;9,00;0;1\r\n");
    QTest::newRow("tournament") << Builder(&TQRTurnier::Build)
                                << QByteArray(";Fahrer;Name;Fahrzeug;Punkte;Runden;Starts\r\n"
                                              "1;Bea;Bea Brandt;Porsche;3;25,75;2\r\n"
                                              "2;Al;Al Adler;Ferrari;0;25,05;2\r\n"
                                              "3;Dan;Dan Dorn;Lotus;0;10,00;1\r\n"
                                              "4;Cy;Cy Crane;Mini;0;9,00;1\r\n");
}

void tst_TableReports::csvHasTheColumnsAndRowsAsPrinted() {
    QFETCH(Builder, build);
    QFETCH(QByteArray, csv);
    // The comparison is byte for byte: semicolon-separated, CRLF line ends, decimal commas, and
    // empty fields kept for unused driver columns.
    QCOMPARE(ReportCsv::Bytes(build(*m_db, input())), csv);
}

KARTELLO_ENGINE_TEST_MAIN_APP(tst_TableReports, QGuiApplication)
#include "tst_TableReports.moc"
