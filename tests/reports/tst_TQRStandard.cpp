/*
 * Tests TQRStandard::Build, which turns a run's result rows into the run result report and takes
 * best laps from the Tracks table and corrections from the lap pass and correction tables, and
 * then what BandedReportRenderer prints and ReportCsv saves from that report. Each test gets a
 * fresh database for the engine passed to the constructor; init seeds Tracks rows that must never
 * be taken as the driver's best lap, and cleanup drops the database. addTrack inserts one Tracks
 * row for the test run's tour; printPdf prints to report.pdf in the database's folder and reads it
 * back through readPdfWords. Places follow laps, highest first, with inactive rows and rows past
 * LanesInUse left out.
 */
#include "BandedReportRenderer.h"
#include "DbTestSupport.h"
#include "LapCorrections.h"
#include "LapPasses.h"
#include "PdfWords.h"
#include "ReportCsv.h"
#include "SqlInsert.h"
#include "TDatabase.h"
#include "TQRStandard.h"
#include "TSettings.h"

#include <QLocale>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <set>

namespace {

// The run every test reports on; addTrack and the pass and correction rows reuse these ids so that
// Build finds them.
constexpr int32_t kTour = 3;
constexpr int32_t kTab = 7;
constexpr int32_t kRace = 2;

// LaneIndex is the start lane counted from 0; colour is a Windows colour value, which the report
// turns into the square's colour through TSettings::FromWinColor.
HeatResultRow resultRow(int startLane, bool active, const QString& shortName,
                        const QString& fullName, const QString& car, double laps,
                        int32_t colour = 0x0000FF) {
    HeatResultRow r;
    r.StartLane = startLane;
    r.LaneIndex = startLane - 1;
    r.Active = active;
    r.ShortName = shortName;
    r.FullName = fullName;
    r.Car = car;
    r.Laps = laps;
    r.Color = colour;
    return r;
}

// Four lanes in use, lane 2 not driven: the row of its driver is inactive.
RunResultInput fourLanesLaneTwoIdle() {
    RunResultInput run;
    run.TourID = kTour;
    run.TabID = kTab;
    run.RaceID = kRace;
    run.LanesInUse = 4;
    // Only the first LanesInUse rows count, whatever their start lane: with LanesInUse 2 the rows
    // used are Al's and Dan's, as csvHoldsTheRowsAsPrinted relies on. Laps give the places: Al
    // 12.05 first, Bea 11.5 second, Cy 9 third.
    run.Rows = {resultRow(3, true, "Al", QString::fromUtf8("Al Müller"), "Ferrari", 12.05),
                resultRow(2, false, "Dan", "Dan Idle", "Lotus", 0),
                resultRow(1, true, "Bea", "Bea Brandt", "Porsche", 11.5, 0x00FF00),
                resultRow(4, true, "Cy", "Cy Crane", "Mini", 9),
                // Beyond the lanes in use: left over from an earlier run.
                resultRow(5, true, "Old", "Old Row", "Audi", 30)};
    run.RaceInfo = QStringLiteral("Rennen 5 Minuten");
    run.StartText = QStringLiteral("14.03.2004   14:05 h");
    return run;
}

} // namespace

// The run result report: its rows from the run's result rows, the best laps
// from the run's Tracks rows, and what it prints and saves.
class tst_TQRStandard : public QObject {
    Q_OBJECT
public:
    // The engine decides which database openCountedDatabase opens for every test.
    explicit tst_TQRStandard(TestEngine engine) : m_engine(engine) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowsSkipInactiveLanesAndNumberThePlaces();
    void bestLapOfTheDriverInThisRun_data();
    void bestLapOfTheDriverInThisRun();
    void beforeAnyRunPrintsTitleAndColumnHeadersOnly();
    void printsAtItsPhysicalSize_data();
    void printsAtItsPhysicalSize();
    void csvHoldsTheRowsAsPrinted();
    void correctedResultIsMarkedAndListed();

private:
    void addTrack(const QString& shortName, int track, const QString& bestTime, double speed,
                  int32_t tab = kTab, int32_t race = kRace);
    PdfText printPdf(const Report& report, int resolution);

    TestEngine m_engine;
    std::unique_ptr<EngineDatabase> m_r;
    TDatabase* m_db = nullptr;
};

// The whole test case is skipped when the engine is not available; the German locale gives the
// decimal comma in the laps.
void tst_TQRStandard::initTestCase() {
    const QString why = engineMissing(m_engine);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void tst_TQRStandard::init() {
    // Fills m_r with a fresh database or says why it could not; the test is skipped then.
    const QString why = openCountedDatabase(m_r, m_engine);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    m_db = &m_r->db;
    // Better laps that are not of this run or not of this driver.
    addTrack("Al", 1, "00:20.000", 40, kTab, kRace - 1);
    addTrack("Al", 1, "00:19.000", 41, kTab + 1, kRace);
    addTrack("Zed", 1, "00:10.000", 80);
}

void tst_TQRStandard::cleanup() {
    // m_db points into m_r, so it is cleared before m_r is destroyed.
    m_db = nullptr;
    m_r.reset();
}

void tst_TQRStandard::addTrack(const QString& shortName, int track, const QString& bestTime,
                               double speed, int32_t tab, int32_t race) {
    // BestTime is stored as text in the form mm:ss.mmm, BestSpeed as a number.
    SqlInsert(*m_db, "Tracks")
        .set("TourID", kTour)
        .set("TabID", tab)
        .set("RaceID", race)
        .set("Track", track)
        .set("ShortName", shortName)
        .set("BestTime", bestTime)
        .set("BestSpeed", speed)
        .exec();
}

PdfText tst_TQRStandard::printPdf(const Report& report, int resolution) {
    // Every call writes the same file, replacing what an earlier call printed.
    const QString path = m_r->dir.filePath(QStringLiteral("report.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(resolution);
        // A failed print returns a default PdfText: ok false with an empty error.
        if (!BandedReportRenderer(report).Print(writer))
            return {};
    }
    return readPdfWords(path);
}

// Bea's result was corrected (a missed pass split); Al's correction was
// undone: only Bea's laps carry the "*", and the foot lists her correction,
// printed and saved.
void tst_TQRStandard::correctedResultIsMarkedAndListed() {
    // A timed pass of Bea's in heat 1 with sequence 3 and 21300 ticks; the split correction below
    // refers to it by passSeq, and the note shows its ticks as 0:21.300.
    LapPasses::Row pass;
    pass.tourID = kTour;
    pass.tabID = kTab;
    pass.raceID = kRace;
    pass.heat = 1;
    pass.seq = 3;
    pass.track = 1;
    pass.shortName = QStringLiteral("Bea");
    pass.ticks = 21300;
    pass.kind = PassKind::Timed;
    LapPasses::StoreHeat(*m_db, {pass});
    LapCorrections::Row c;
    c.tourID = kTour;
    c.tabID = kTab;
    c.raceID = kRace;
    c.heat = 1;
    c.track = 1;
    c.shortName = QStringLiteral("Bea");
    c.verb = LapCorrections::Verb::Split;
    c.passSeq = 3;
    c.reason = QStringLiteral("Sensor verpasst");
    c.who = QStringLiteral("Rennleitung");
    c.datum = QDateTime(QDate(2004, 3, 14), QTime(14, 30));
    LapCorrections::Store(*m_db, c);
    // The same correction stored again for Al but marked undone: it must give Al no star and no
    // line in the foot.
    c.shortName = QStringLiteral("Al");
    c.undone = true;
    LapCorrections::Store(*m_db, c);

    const Report report = TQRStandard::Build(fourLanesLaneTwoIdle(), m_db);
    // Three driver rows followed by two note rows, indices 3 and 4; the correction's text is in
    // the first field of the last one.
    QCOMPARE(report.Rows.size(), size_t(5));
    QCOMPARE(report.Rows[0].Texts[TQRStandard::Runden], QStringLiteral("12,05"));
    QCOMPARE(report.Rows[1].Texts[TQRStandard::Runden], QStringLiteral("11,50*"));
    QVERIFY(report.Rows[3].Note && report.Rows[4].Note);
    const QString note = report.Rows[4].Texts[0];
    // The prefix stops after "(Rennleitung, " because the date that follows depends on formatting.
    QVERIFY2(note.startsWith(QStringLiteral("* Lauf 1, Bahn 1, Bea: geteilt (0:21.300), "
                                            "Sensor verpasst (Rennleitung, ")),
             qPrintable(note));

    const PdfText pdf = printPdf(report, 300);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QVERIFY(!pdf.find(QStringLiteral("11,50*")).empty());
    QVERIFY(!pdf.find(QStringLiteral("verpasst")).empty());
    // The correction's line is its own CSV line, right after a line break.
    QVERIFY(ReportCsv::Bytes(report).contains("\r\n* Lauf 1, Bahn 1, Bea: geteilt"));
}

void tst_TQRStandard::rowsSkipInactiveLanesAndNumberThePlaces() {
    // Without a database no best laps are looked up, so the two best-lap fields stay empty.
    const Report report = TQRStandard::Build(fourLanesLaneTwoIdle(), nullptr);

    QCOMPARE(report.Rows.size(), size_t(3));
    // Fields in column order: place, short name, full name, car, start lane, laps with two
    // decimals and a comma (9 becomes "9,00"), best lap, best speed.
    const QList<QStringList> expected{
        {"1", "Al", QString::fromUtf8("Al Müller"), "Ferrari", "3", "12,05", "", ""},
        {"2", "Bea", "Bea Brandt", "Porsche", "1", "11,50", "", ""},
        {"3", "Cy", "Cy Crane", "Mini", "4", "9,00", "", ""},
    };
    for (int i = 0; i < 3; ++i)
        QCOMPARE(report.Rows[size_t(i)].Texts, expected[i]);
    // The square beside the start lane shows the start lane's colour.
    QCOMPARE(report.Rows[1].Square, TSettings::FromWinColor(0x00FF00));
    QCOMPARE(report.Title, QStringLiteral("Rennergebnis"));
    QCOMPARE(report.Headers[0].Text, QStringLiteral("Rennen 5 Minuten"));
    // The start text is prefixed with "Startzeit: ".
    QCOMPARE(report.Headers[1].Text, QStringLiteral("Startzeit: 14.03.2004   14:05 h"));
}

void tst_TQRStandard::bestLapOfTheDriverInThisRun_data() {
    // Each Tracks row goes on its own lane number, i + 1.
    QTest::addColumn<QStringList>("bestTimes"); // one Tracks row per heat
    QTest::addColumn<QList<double>>("speeds");
    QTest::addColumn<QString>("bestLap");
    QTest::addColumn<QString>("bestSpeed");

    QTest::newRow("one heat") << QStringList{"00:34.123"} << QList<double>{28.3} << "00:34.123"
                              << "28.30 km/h";
    // The smallest time wins, 00:34.123, and its own speed 28.3 is shown as "28.30 km/h", with a
    // point even under the German locale.
    QTest::newRow("best of the heats")
        << QStringList{"00:36.500", "00:34.123", "00:35.000"} << QList<double>{27, 28.3, 27.6}
        << "00:34.123" << "28.30 km/h";
    // A time of 00:00.000 with speed 0 stands for a heat without a timed lap and is passed over in
    // favour of the real one.
    QTest::newRow("heat without a timed lap")
        << QStringList{"00:00.000", "00:34.123"} << QList<double>{0, 28.3} << "00:34.123"
        << "28.30 km/h";
    QTest::newRow("no timed lap at all")
        << QStringList{"00:00.000", "00:00.000"} << QList<double>{0, 0} << "" << "";
    QTest::newRow("no Tracks row") << QStringList{} << QList<double>{} << "" << "";
}

void tst_TQRStandard::bestLapOfTheDriverInThisRun() {
    QFETCH(QStringList, bestTimes);
    QFETCH(QList<double>, speeds);
    QFETCH(QString, bestLap);
    QFETCH(QString, bestSpeed);
    // An apostrophe in the short name: the name travels as a bound value.
    const QString name = QStringLiteral("O'Neil");
    for (int i = 0; i < bestTimes.size(); ++i)
        addTrack(name, i + 1, bestTimes[i], speeds[i]);
    RunResultInput run = fourLanesLaneTwoIdle();
    // Row 0 is Al's, now renamed, so only the rows added above can give his best lap; init's rows
    // for Al and Zed must not.
    run.Rows[0].ShortName = name;

    const Report report = TQRStandard::Build(run, m_db);

    QCOMPARE(report.Rows[0].Texts[TQRStandard::Fahrer], name);
    QCOMPARE(report.Rows[0].Texts[TQRStandard::BesteRunde], bestLap);
    QCOMPARE(report.Rows[0].Texts[TQRStandard::BesteSpeed], bestSpeed);
}

void tst_TQRStandard::beforeAnyRunPrintsTitleAndColumnHeadersOnly() {
    // What the window holds before any run: eight empty, inactive rows.
    RunResultInput run;
    // Default rows are inactive, so all eight drop out and the report keeps no rows.
    run.LanesInUse = 4;
    run.Rows.resize(8);
    run.RaceInfo = QStringLiteral("Training");
    const Report report = TQRStandard::Build(run, m_db);
    QVERIFY(report.Rows.empty());

    const PdfText pdf = printPdf(report, 1200);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), size_t(1));
    std::multiset<QString> words;
    for (const PdfWord& w : pdf.words)
        words.insert(w.text);
    // A multiset catches a word printed twice or any stray word, as well as a missing one: only
    // the title, race info, the start label with its empty text, the column captions and the
    // footer with page number 1 are printed.
    const std::multiset<QString> expected{
        "Rennergebnis", "Training", "Startzeit:", "Platz", "Fahrer", "Name",  "Fahrzeug",
        "Startbahn",    "Runden",   "Beste",      "Runde", "Seite",  "1"};
    QCOMPARE(words, expected);
}

void tst_TQRStandard::printsAtItsPhysicalSize_data() {
    QTest::addColumn<int>("resolution");
    QTest::newRow("300 dpi") << 300;
    QTest::newRow("1200 dpi") << 1200;
}

// The same physical sizes are expected whatever the writer's resolution.
void tst_TQRStandard::printsAtItsPhysicalSize() {
    QFETCH(int, resolution);
    addTrack("Al", 1, "00:34.123", 28.3);
    const PdfText pdf = printPdf(TQRStandard::Build(fourLanesLaneTwoIdle(), m_db), resolution);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));

    // One landscape A4 page.
    QCOMPARE(pdf.pages.size(), size_t(1));
    // A4 landscape in points: 297 mm / 25.4 × 72 ≈ 841.89 wide, 210 mm ≈ 595.28 high.
    QVERIFY(qAbs(pdf.pages[0].width() - 841.89) < 1 && qAbs(pdf.pages[0].height() - 595.28) < 1);

    const std::vector<PdfWord> title = pdf.find("Rennergebnis");
    QCOMPARE(title.size(), size_t(1));
    // A title about 40 pt high; the range allows for the font's ascent and descent in the box.
    QVERIFY2(title[0].height() > 32 && title[0].height() < 48,
             qPrintable(QString::number(title[0].height())));

    // Each driver's row: body text of about 10 pt, its place at its left.
    const QStringList drivers{"Al", "Bea", "Cy"};
    for (int i = 0; i < drivers.size(); ++i) {
        // The short name; a full name may begin with it.
        std::vector<PdfWord> name = pdf.find(drivers[i]);
        QVERIFY(!name.empty());
        // The short-name column lies left of the name column, so after sorting by xMin the first
        // word is the short name, not the start of the full name.
        std::sort(name.begin(), name.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
        QVERIFY2(name[0].height() > 7 && name[0].height() < 12,
                 qPrintable(QString::number(name[0].height())));
        bool placed = false;
        // The place number must sit on the same line, within 1 pt, and end left of the short name.
        for (const PdfWord& w : pdf.find(QString::number(i + 1)))
            placed |= qAbs(w.yMin - name[0].yMin) < 1 && w.xMax < name[0].xMin;
        QVERIFY2(placed, qPrintable(drivers[i]));
    }
    // Dan's lane was not driven, so his name must not be printed.
    QVERIFY(!pdf.has("Dan"));
    QVERIFY(pdf.has("00:34.123") && pdf.has("28.30") && pdf.has("km/h"));
    QVERIFY(pdf.has("12,05"));
}

void tst_TQRStandard::csvHoldsTheRowsAsPrinted() {
    addTrack("Al", 1, "00:34.123", 28.3);
    RunResultInput run = fourLanesLaneTwoIdle();
    run.LanesInUse = 2; // Al, and the idle lane
    // Of the first two rows Dan's is inactive, so only Al's row follows the captions, with the
    // best lap addTrack gave him.
    const QByteArray bytes = ReportCsv::Bytes(TQRStandard::Build(run, m_db));
    QCOMPARE(bytes, QByteArray("Platz;Fahrer;Name;Fahrzeug;Startbahn;Runden;Beste Runde;Beste "
                               "Speed\r\n"
                               "1;Al;Al M\xC3\xBCller;Ferrari;3;12,05;00:34.123;28.30 km/h\r\n"));
}

KARTELLO_ENGINE_TEST_MAIN_APP(tst_TQRStandard, QGuiApplication)
#include "tst_TQRStandard.moc"
