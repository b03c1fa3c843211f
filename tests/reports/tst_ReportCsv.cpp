/*
 * Checks the bytes ReportCsv makes from a report: the captions as the first line, fields joined by
 * ';', each line ended by CRLF, text in UTF-8, fields holding ';', '"' or a line break put in
 * quotes with inner quotes doubled, and short rows padded with empty fields. Writing to a path
 * whose folders do not exist must throw a ReportFileError that names the path and leave no file
 * behind.
 */
#include "Report.h"
#include "ReportCsv.h"
#include "ReportFileError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The bytes of a report's CSV file.
class tst_ReportCsv : public QObject {
    Q_OBJECT

private slots:
    void fieldBytes_data();
    void fieldBytes();
    void writeFailsWithTheFileNamed();
};

// Each text is checked as the first field of two rows, one full and one with a single field.
void tst_ReportCsv::fieldBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << "Al" << QByteArray("Al");
    QTest::newRow("decimal comma") << "12,05" << QByteArray("12,05");
    QTest::newRow("umlaut in UTF-8") << QString::fromUtf8("Müller") << QByteArray("M\xC3\xBCller");
    QTest::newRow("separator") << "a;b" << QByteArray("\"a;b\"");
    // Each inner quote is doubled and the whole field quoted: Al "Turbo" becomes "Al ""Turbo""".
    QTest::newRow("quote") << "Al \"Turbo\"" << QByteArray("\"Al \"\"Turbo\"\"\"");
    QTest::newRow("line break") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("empty") << "" << QByteArray("");
}

void tst_ReportCsv::fieldBytes() {
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    Report report;
    ReportColumn first;
    first.Caption = QStringLiteral("Fahrer");
    ReportColumn second;
    second.Caption = QStringLiteral("Platz");
    report.Columns = {first, second};
    report.Rows.push_back({{text, QStringLiteral("1")}, {}});
    // A row shorter than the columns gets empty fields.
    report.Rows.push_back({{text}, {}});

    // The short second row ends in ";" followed by nothing: its missing second field is empty.
    QCOMPARE(ReportCsv::Bytes(report),
             "Fahrer;Platz\r\n" + field + ";1\r\n" + field + ";\r\n");
}

void tst_ReportCsv::writeFailsWithTheFileNamed() {
    QTemporaryDir dir;
    // Neither folder exists inside the fresh temporary folder, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing/folder/x.csv"));
    try {
        ReportCsv::Write(Report{}, path);
        QFAIL("no error");
    } catch (const ReportFileError& e) {
        QVERIFY(e.message().contains(path));
    }
    // A failed write must not leave a partial file.
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(tst_ReportCsv)
#include "tst_ReportCsv.moc"
