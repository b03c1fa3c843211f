#include "DriverCsv.h"

#include "TDriverTableModel.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("DriverCsv", text);
}

// The header line names the first column; any of the program's own words
// for it, in either language, marks it as a header.
bool isHeader(const QStringList& fields) {
    static const QStringList words{QStringLiteral("shortname"), QStringLiteral("short name"),
                                   QStringLiteral("kurzname"), QStringLiteral("fahrer"),
                                   QStringLiteral("driver")};
    return !fields.isEmpty() && words.contains(fields.first().trimmed().toLower());
}

QString quoted(const QString& field) {
    if (!field.contains(QLatin1Char(';')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char(',')))
        return field;
    QString f = field;
    f.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + f + QLatin1Char('"');
}
} // namespace

QStringList DriverCsv::SplitLine(const QString& line, QChar separator) {
    QStringList fields;
    QString field;
    bool inQuotes = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            inQuotes = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

DriverCsv::ImportReport DriverCsv::Import(TDatabase& db, const QByteArray& bytes) {
    ImportReport report;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError()) {
        report.rejected << tr("Die Datei ist nicht in UTF-8 geschrieben.");
        return report;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));

    TDriverTableModel model(db, 0);
    model.select();
    QChar separator;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.trimmed().isEmpty())
            continue;
        if (separator.isNull())
            separator = line.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
        const QStringList fields = SplitLine(line, separator);
        if (report.accepted == 0 && report.rejected.isEmpty() && isHeader(fields))
            continue;
        const QString where = tr("Zeile %1 (%2): ").arg(n + 1).arg(line.trimmed());
        if (fields.size() > TDriverTableModel::ColumnCount) {
            report.rejected << where + tr("mehr als vier Felder.");
            continue;
        }
        const int row = model.rowCount();
        model.insertRow(row);
        QString why;
        for (int c = 0; c < TDriverTableModel::ColumnCount && why.isEmpty(); ++c) {
            const QString value = c < fields.size() ? fields[c] : QString();
            if (!model.setData(model.index(row, model.modelColumn(TDriverTableModel::Column(c))),
                               value))
                why = model.refusal();
        }
        if (why.isEmpty()) {
            ++report.accepted;
        } else {
            model.removeRow(row);
            report.rejected << where + why;
        }
    }
    if (report.accepted > 0)
        model.post();
    return report;
}

QByteArray DriverCsv::Export(const TDriverTableModel& model) {
    QString text = QStringLiteral("ShortName;Name;Car;Handicap\n");
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < TDriverTableModel::ColumnCount; ++c)
            fields << quoted(
                model.data(model.index(r, model.modelColumn(TDriverTableModel::Column(c))))
                    .toString());
        text += fields.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}
