#include "AdminTestSupport.h"
#include "DriverCsv.h"
#include "FieldReaders.h"
#include "TDriverTableModel.h"

#include <QTest>

// The CSV import of the global list by the rows it stores and the lines it
// reports, and the export by its bytes.
class tst_DriverCsv : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void import_data();
    void import();
    void notUtf8StoresNothing();
    void exportWritesEveryRowAndReadsBack();

private:
    QStringList globalRows() { return AdminTestSupport::globalListRows(m_r->db); }
    std::unique_ptr<EngineDatabase> m_r;
};

void tst_DriverCsv::init() {
    m_r = std::make_unique<EngineDatabase>();
    QCOMPARE(m_r->openEmpty(TestEngine::SQLite), QString());
    SqlInsert(m_r->db, "NameList").set("ShortName", "Max").set("Handicap", 2).exec();
}

void tst_DriverCsv::cleanup() {
    m_r.reset();
}

void tst_DriverCsv::import_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("rejected"); // the start of each report line

    QTest::newRow("comma, header")
        << QByteArray("Fahrer,Name,Fahrzeug,Handicap\nZoë,Zoë Brandt,Audi,1\n"
                      "O'Neill,Seán O'Neill\n")
        << QStringList{"Max|||2", "O'Neill|Seán O'Neill||0", "Zoë|Zoë Brandt|Audi|1"}
        << QStringList{};
    QTest::newRow("semicolon, BOM, CRLF, quotes")
        << QByteArray("\xEF\xBB\xBFŁukasz;\"Kowalski; Łukasz\";\"BMW \"\"M3\"\"\";-1\r\n\r\n")
        << QStringList{"Max|||2", "Łukasz|Kowalski; Łukasz|BMW \"M3\"|-1"} << QStringList{};
    QTest::newRow("every refusal")
        << QByteArray("Ann;Ann A;;3\n"        // 1 accepted
                      "Ann;Ann B;;4\n"        // 2 twice in the file
                      "Max;Max M;;0\n"        // 3 already in the list
                      "VeryLongShortN;x;;0\n" // 4 13+ characters
                      ";Nobody;;0\n"          // 5 no short name
                      "Bob;Bob;Car;zwei\n"    // 6 handicap not a number
                      "Cid;" +
                      QByteArray(31, 'n') +
                      ";;1\n"                  // 7 name too long
                      "Dan;Dan;Car;1;extra\n") // 8 five fields
        << QStringList{"Ann|Ann A||3", "Max|||2"}
        << QStringList{"Zeile 2", "Zeile 3", "Zeile 4", "Zeile 5", "Zeile 6", "Zeile 7", "Zeile 8"};
}

void tst_DriverCsv::import() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, rejected);
    const DriverCsv::ImportReport report = DriverCsv::Import(m_r->db, file);
    QCOMPARE(globalRows(), rows);
    QCOMPARE(report.accepted, rows.size() - 1);
    QCOMPARE(report.rejected.size(), rejected.size());
    for (int i = 0; i < rejected.size(); ++i)
        QVERIFY2(report.rejected[i].startsWith(rejected[i]), qPrintable(report.rejected[i]));
}

void tst_DriverCsv::notUtf8StoresNothing() {
    const DriverCsv::ImportReport report = DriverCsv::Import(m_r->db, "Zo\xEB;Zo\xEB\n");
    QCOMPARE(report.accepted, 0);
    QCOMPARE(report.rejected.size(), 1);
    QCOMPARE(globalRows(), QStringList{"Max|||2"});
}

void tst_DriverCsv::exportWritesEveryRowAndReadsBack() {
    SqlInsert(m_r->db, "NameList")
        .set("ShortName", "O'Neill")
        .set("Name", "O'Neill; Seán")
        .set("Car", "Ford \"GT\"")
        .set("Handicap", -1)
        .exec();
    TDriverTableModel model(m_r->db, 0);
    model.select();
    const QByteArray bytes = DriverCsv::Export(model);
    QCOMPARE(bytes, QByteArray("ShortName;Name;Car;Handicap\n"
                               "Max;;;2\n"
                               "O'Neill;\"O'Neill; Seán\";\"Ford \"\"GT\"\"\";-1\n"));
    const QStringList before = globalRows();
    m_r->raw("delete from namelist");
    const DriverCsv::ImportReport report = DriverCsv::Import(m_r->db, bytes);
    QCOMPARE(report.rejected, QStringList{});
    QCOMPARE(globalRows(), before);
}

QTEST_GUILESS_MAIN(tst_DriverCsv)
#include "tst_DriverCsv.moc"
