/*
 * Tests DriverCsv::Import and DriverCsv::Export against the NameList table through the engine test
 * harness. Each data-driven import row pairs file bytes with the expected global list, the start
 * of each refused line and a piece of each expected note. An encodings table checks that four
 * encodings yield the same driver and that only the Windows-1252 file brings a note. Further tests
 * check duplicate detection and export beyond the rows a table model first fetches, and that an
 * export read back into an emptied table restores every row.
 */
#include "AdminTestSupport.h"
#include "DriverCsv.h"
#include "FieldReaders.h"
#include "TDriverTableModel.h"

#include <QTest>

// The CSV import of the global list by the rows it stores and the lines and
// notes it reports, and the export by its bytes and by reading them back; on
// SQLite and again on PostgreSQL.
class tst_DriverCsv : public EngineTestCase {
    Q_OBJECT
public:
    using EngineTestCase::EngineTestCase;

private slots:
    void import_data();
    void import();
    void encodings_data();
    void encodings();
    void duplicatesPastTheFetchedRows();
    void exportIsSpreadsheetSafeAndReadsBackExactly();

private:
    // In code order: engines order text by their own collations.
    QStringList globalRows() {
        QStringList rows = AdminTestSupport::globalListRows(db());
        // QStringList::sort is case-sensitive and compares code units, so the expected lists below
        // are written in that order.
        rows.sort();
        return rows;
    }
    // Max is in the list before each import row runs. That is why every expected list holds
    // "Max|||2" and why accepted is compared with rows.size() - 1.
    void addMax() { SqlInsert(db(), "NameList").set("ShortName", "Max").set("Handicap", 2).exec(); }
};

void tst_DriverCsv::import_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("rejected"); // the start of each report line
    QTest::addColumn<QStringList>("notes");    // a piece of each note expected

    // The header line is not stored. The short third line is kept with an empty car and handicap
    // 0, and each missing field is reported as a note.
    QTest::newRow("comma, header")
        << QByteArray("Fahrer,Name,Fahrzeug,Handicap\nZoë,Zoë Brandt,Audi,1\n"
                      "O'Neill,Seán O'Neill\n")
        << QStringList{"Max|||2", "O'Neill|Seán O'Neill||0", "Zoë|Zoë Brandt|Audi|1"}
        << QStringList{} << QStringList{"Zeile 1 ist als Kopfzeile", "„Fahrzeug“ fehlte in Zeile 3",
                                        "„Handicap“ fehlte in Zeile 3: 0 gesetzt"};
    // Both records are kept. The byte order mark is dropped, the empty CRLF line is skipped, and
    // doubled quotes inside a quoted cell become one. Blanks around a quoted short name go, blanks
    // inside the quotes stay, and the last record needs no line end.
    QTest::newRow("semicolon, BOM, CRLF, quotes, no final line end")
        << QByteArray("\xEF\xBB\xBFŁukasz;\"Kowalski; Łukasz\";\"BMW \"\"M3\"\"\";-1\r\n\r\n"
                      "\"Ann\" ; \" Ann A \";;3")
        << QStringList{"Ann| Ann A ||3", "Max|||2", "Łukasz|Kowalski; Łukasz|BMW \"M3\"|-1"}
        << QStringList{} << QStringList{};
    // Only the first Ann is stored. Every other line is refused and reported as "Zeile n (" in
    // file order; the trailing comments give each reason, and the short name there has 14
    // characters.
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
        << QStringList{"Zeile 2", "Zeile 3", "Zeile 4", "Zeile 5", "Zeile 6", "Zeile 7", "Zeile 8"}
        << QStringList{};
    // A line break inside quotes, LF or CRLF, becomes a single space in the cell instead of ending
    // the record.
    QTest::newRow("line break in a quoted cell is a space")
        << QByteArray("Bob;Bob B;\"Käfer\nBj. 75\";3\r\nCid;\"Cid\r\nC\";;1\n")
        << QStringList{"Bob|Bob B|Käfer Bj. 75|3", "Cid|Cid C||1", "Max|||2"} << QStringList{}
        << QStringList{};
    // Only the third record is stored: blanks after a closing quote are allowed, but an unclosed
    // quote or text after the quote refuses the line.
    QTest::newRow("a record that does not parse is refused whole")
        << QByteArray("Bob;\"Bob B;Audi;1\n"       // 1 quote never closed
                      "Cid;\"Cid\" C;Audi;1\n"     // 2 text after the closing quote
                      "Dan;Dan D;\"Audi\" ;2\n")   // 3 blanks after it are fine
        << QStringList{"Dan|Dan D|Audi|2", "Max|||2"} << QStringList{"Zeile 1", "Zeile 2"}
        << QStringList{};
    // The first line is dropped as a header here too. A file without a fourth column stores
    // handicap 0 and says so in a note.
    QTest::newRow("unknown header words, missing handicap column")
        << QByteArray("Kürzel;Name;Auto\nZoë;Zoë B;Audi\n")
        << QStringList{"Max|||2", "Zoë|Zoë B|Audi|0"} << QStringList{}
        << QStringList{"Kopfzeile", "keine Spalte „Handicap“: 0 gesetzt"};
    // The first line is dropped as a header although its words differ from those of the first row;
    // its fourth field, Punkte, is not a number.
    QTest::newRow("header by a handicap that is no number")
        << QByteArray("Kennung;Vollname;Marke;Punkte\nZoë;Zoë B;Audi;4\n")
        << QStringList{"Max|||2", "Zoë|Zoë B|Audi|4"} << QStringList{} << QStringList{"Kopfzeile"};
    // Header words place the columns in any order: Name first, Kürzel as the short name, Hcp as
    // the handicap. The Bemerkung column and the missing car column each get a note.
    QTest::newRow("header order, synonyms, a column not taken")
        << QByteArray("Name,Kürzel,Hcp,Bemerkung\nZoë Brandt,Zoë,2,nett\n")
        << QStringList{"Max|||2", "Zoë|Zoë Brandt||2"} << QStringList{}
        << QStringList{"„Bemerkung“ wird nicht übernommen", "keine Spalte „Fahrzeug“"};
    // Here a first line starting with Fahrer is stored as a driver, and so are later lines
    // starting with other header words. In the first row, Fahrer,Name,Fahrzeug,Handicap was a
    // header.
    QTest::newRow("header words as short names are drivers")
        << QByteArray("Fahrer;Fritz F;Audi;2\nDriver;;;3\nKurzname;;;4\nShortName;;;5\n")
        << QStringList{"Driver|||3", "Fahrer|Fritz F|Audi|2", "Kurzname|||4", "Max|||2",
                       "ShortName|||5"}
        << QStringList{} << QStringList{};
    // Extra empty fields at the end, rows of empty fields and blank-only lines are neither stored
    // nor refused, and give no note.
    QTest::newRow("trailing empty fields and empty rows")
        << QByteArray("Ann;A;;1;;\n;;;\n\n  \nBob;B;;2;\n")
        << QStringList{"Ann|A||1", "Bob|B||2", "Max|||2"} << QStringList{} << QStringList{};
    // The separator is the comma, even though the first line holds a semicolon, because that
    // semicolon lies inside quotes.
    QTest::newRow("comma file with a semicolon in quotes on its first line")
        << QByteArray("Ann,\"Ann; A\",Audi,1\nBob,Bob B,BMW,2\n")
        << QStringList{"Ann|Ann; A|Audi|1", "Bob|Bob B|BMW|2", "Max|||2"} << QStringList{}
        << QStringList{};
    // Short names match without regard to case, both within the file (ZOË after zoë) and against
    // the list (MAX against Max). The first spelling stays.
    QTest::newRow("short names differing in case are one driver")
        << QByteArray("zoë;;;1\nMAX;;;2\nZOË;;;3\n")
        << QStringList{"Max|||2", "zoë|||1"} << QStringList{"Zeile 2", "Zeile 3"}
        << QStringList{};
    // A leading apostrophe is dropped before =, +, -, @ and before a second apostrophe, but kept
    // before a letter. So ''=x becomes '=x, while 'Ann stays 'Ann.
    QTest::newRow("spreadsheet-safe cells back to their text")
        << QByteArray("'@Bob;\"'=HYPERLINK(\"\"x\"\")\";'+49;'-1\n''=x;'Ann;;\n")
        << QStringList{"'=x|'Ann||0", "@Bob|=HYPERLINK(\"x\")|+49|-1", "Max|||2"}
        << QStringList{} << QStringList{};
}

void tst_DriverCsv::import() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, rejected);
    QFETCH(QStringList, notes);
    addMax();
    const DriverCsv::ImportReport report = DriverCsv::Import(db(), file);
    QCOMPARE(globalRows(), rows);
    QCOMPARE(report.accepted, rows.size() - 1);
    QCOMPARE(report.rejected.size(), rejected.size());
    for (int i = 0; i < rejected.size(); ++i)
        QVERIFY2(report.rejected[i].startsWith(rejected[i] + " ("), qPrintable(report.rejected[i]));
    for (const QString& note : notes)
        QVERIFY2(report.notes.join('\n').contains(note), qPrintable(report.notes.join('\n')));
    if (notes.isEmpty())
        QCOMPARE(report.notes, QStringList{});
}

void tst_DriverCsv::encodings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("told");
    // The same line in four encodings. The UTF-16 copies are built by hand after a byte order
    // mark, with each code unit written low byte first for LE and high byte first for BE.
    const QString text = QStringLiteral("Jürgen;Jürgen Müller;€-Käfer;1\r\n");
    QByteArray utf16le("\xFF\xFE");
    QByteArray utf16be("\xFE\xFF");
    for (QChar c : text) {
        utf16le += char(c.unicode() & 0xFF);
        utf16le += char(c.unicode() >> 8);
        utf16be += char(c.unicode() >> 8);
        utf16be += char(c.unicode() & 0xFF);
    }
    // Only this file, which is neither UTF-8 nor UTF-16, must bring a note naming Windows-1252;
    // the UTF-8 file without a mark is read without comment.
    QTest::newRow("Windows-1252") << QByteArray("J\xFCrgen;J\xFCrgen M\xFCller;\x80-K\xE4" "fer;1\r\n")
                                  << true;
    QTest::newRow("UTF-16 LE with mark") << utf16le << false;
    QTest::newRow("UTF-16 BE with mark") << utf16be << false;
    QTest::newRow("UTF-8 without mark") << text.toUtf8() << false;
}

void tst_DriverCsv::encodings() {
    QFETCH(QByteArray, file);
    QFETCH(bool, told);
    // There is no addMax here, so the list holds only the imported driver.
    const DriverCsv::ImportReport report = DriverCsv::Import(db(), file);
    QCOMPARE(report.rejected, QStringList{});
    QCOMPARE(globalRows(), QStringList{"Jürgen|Jürgen Müller|€-Käfer|1"});
    QCOMPARE(report.notes.join(' ').contains("Windows-1252"), told);
}

void tst_DriverCsv::duplicatesPastTheFetchedRows() {
    // More drivers than a table model fetches at first.
    QVERIFY(db().database().transaction());
    // 300 short names, D000 to D299, are inserted in one transaction. D299 matches exactly and
    // d298 matches by case only, so both are refused and only New is taken.
    for (int i = 0; i < 300; ++i)
        SqlInsert(db(), "NameList").set("ShortName", QStringLiteral("D%1").arg(i, 3, 10, QChar('0'))).exec();
    QVERIFY(db().database().commit());
    const DriverCsv::ImportReport report = DriverCsv::Import(db(), "New;;;1\nD299;;;2\nd298;;;3\n");
    QCOMPARE(report.accepted, 1);
    QCOMPARE(report.rejected.size(), 2);
    // Only the first refusal's reason text is checked.
    QVERIFY2(report.rejected[0].contains("schon vergeben"), qPrintable(report.rejected[0]));
    QCOMPARE(globalRows().size(), 301);
    QVERIFY(globalRows().contains("New|||1"));

    // The export writes every row, not only the fetched ones.
    TDriverTableModel model(db(), 0);
    model.sortBy(TDriverTableModel::ShortName);
    model.select();
    const QByteArray bytes = DriverCsv::Export(model);
    // One header line plus 301 driver lines, each ending in a newline.
    QCOMPARE(bytes.count('\n'), 1 + 301);
}

void tst_DriverCsv::exportIsSpreadsheetSafeAndReadsBackExactly() {
    addMax();
    SqlInsert(db(), "NameList")
        .set("ShortName", "O'Neill")
        .set("Name", "O'Neill; Seán")
        .set("Car", "Ford \"GT\"")
        .set("Handicap", -1)
        .exec();
    SqlInsert(db(), "NameList")
        .set("ShortName", "=1+2")
        .set("Name", "=HYPERLINK(\"http://x\")")
        .set("Car", "+49")
        .set("Handicap", 0)
        .exec();
    SqlInsert(db(), "NameList")
        .set("ShortName", "@me")
        .set("Name", "'-x")
        .set("Car", " GT ")
        .set("Handicap", 0)
        .exec();
    TDriverTableModel model(db(), 0);
    model.sortBy(TDriverTableModel::ShortName);
    model.select();
    const QByteArray bytes = DriverCsv::Export(model);
    // The export starts with the UTF-8 byte order mark and an English header, and separates cells
    // with semicolons. A cell starting with @, =, + or an apostrophe gets one more apostrophe in
    // front. A cell holding a semicolon, a quote or an outer blank is quoted, with its quotes
    // doubled. An apostrophe inside a name, as in O'Neill, is left alone.
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBFShortName;Name;Car;Handicap\n"
                               "'@me;''-x;\" GT \";0\n"
                               "'=1+2;\"'=HYPERLINK(\"\"http://x\"\")\";'+49;0\n"
                               "Max;;;2\n"
                               "O'Neill;\"O'Neill; Seán\";\"Ford \"\"GT\"\"\";-1\n"));
    const QStringList before = globalRows();
    // The table is emptied through the raw connection, so the import starts from nothing and must
    // restore every row exactly.
    m_r->raw("delete from namelist");
    const DriverCsv::ImportReport report = DriverCsv::Import(db(), bytes);
    QCOMPARE(report.rejected, QStringList{});
    QCOMPARE(globalRows(), before);
}

KARTELLO_ENGINE_TEST_MAIN(tst_DriverCsv)
#include "tst_DriverCsv.moc"
