// The CSV import of the driver list, without a database: lines built from
// fields the way a spreadsheet writes them (any separator, quoting where
// needed or not, line breaks in quoted cells, UTF-8 with or without a mark,
// UTF-16) give exactly the drivers the lines held, by the list's rules; and
// for any bytes, the drivers read obey the rules and an export of them reads
// back as the same drivers with nothing refused.
#include "FuzzInput.h"

#include "DriverCsv.h"
#include "TDriverTableModel.h"

#include <QSet>
#include <QStringList>
#include <optional>

namespace {
using DriverCsv::Driver;
using Column = TDriverTableModel::Column;

// A field's text: mostly what makes CSV hard, sometimes any character
// (surrogates left out: no encoding can carry one alone).
QString fieldText(FuzzInput& in) {
    static const char16_t common[] = u";,\t\"' =+-@\r\nAaZzÄäßŁ0123456789";
    const int n = static_cast<int>(in.range(0, 14));
    QString s;
    for (int i = 0; i < n && !in.empty(); ++i) {
        const uint8_t kind = in.byte();
        char16_t c = kind < 220 ? common[kind % (sizeof common / sizeof common[0] - 1)]
                                : static_cast<char16_t>(in.u16());
        if (c >= 0xD800 && c <= 0xDFFF)
            c = u'x';
        s += QChar(c);
    }
    return s;
}

// A quoted cell's value: each line break one space.
QString unquotedValue(const QString& field) {
    QString v = field;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// The driver the list's rules make of four cell values, or nothing.
std::optional<Driver> byTheRules(const QStringList& cells) {
    Driver d;
    for (int c = 0; c < TDriverTableModel::ColumnCount; ++c) {
        QVariant v;
        if (!TDriverTableModel::CheckValue(Column(c), DriverCsv::CellValue(cells[c]), &v).isEmpty())
            return std::nullopt;
        if (c == Column::ShortName)
            d.ShortName = v.toString();
        else if (c == Column::Name)
            d.Name = v.toString();
        else if (c == Column::Car)
            d.Car = v.toString();
        else
            d.Handicap = v.toInt();
    }
    return d;
}

void exactlyWhatTheLinesHeld(FuzzInput& in) {
    const QChar separators[] = {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')};
    const QChar sep = separators[in.range(0, 2)];
    const QString lineEnd = in.byte() % 2 ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = QStringList{"ShortName", "Name", "Car", "Handicap"}.join(sep) + lineEnd;
    std::vector<Driver> expected;
    QSet<QString> keys;
    int records = 0;
    const int lines = static_cast<int>(in.range(1, 6));
    for (int l = 0; l < lines; ++l) {
        QStringList cells, written;
        for (int c = 0; c < TDriverTableModel::ColumnCount; ++c) {
            QString f = fieldText(in);
            if (c == Column::Handicap && in.byte() % 2)
                f = QString::number(static_cast<int>(in.u32()) % 2000 - 1000);
            const bool mustQuote = f.contains(sep) || f.contains(QLatin1Char('"')) ||
                                   f.contains(QLatin1Char('\r')) || f.contains(QLatin1Char('\n'));
            if (mustQuote || in.byte() % 4 == 0) {
                cells << unquotedValue(f);
                written << QLatin1Char('"') +
                               QString(f).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                               QLatin1Char('"');
            } else {
                cells << f.trimmed();
                written << f;
            }
        }
        text += written.join(sep) + lineEnd;
        if (cells.join(QString()).isEmpty())
            continue; // an empty row: skipped without a word
        ++records;
        const std::optional<Driver> d = byTheRules(cells);
        if (d && !keys.contains(DriverCsv::ShortNameKey(d->ShortName))) {
            keys.insert(DriverCsv::ShortNameKey(d->ShortName));
            expected.push_back(*d);
        }
    }
    QByteArray bytes;
    switch (in.byte() % 3) {
    case 0:
        bytes = text.toUtf8();
        break;
    case 1:
        bytes = "\xEF\xBB\xBF" + text.toUtf8();
        break;
    default:
        bytes = "\xFF\xFE";
        for (QChar c : text) {
            bytes += char(c.unicode() & 0xFF);
            bytes += char(c.unicode() >> 8);
        }
    }
    const DriverCsv::Reading read = DriverCsv::Read(bytes);
    FUZZ_REQUIRE(read.Drivers.size() == expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        FUZZ_REQUIRE(read.Drivers[i].Value == expected[i]);
    FUZZ_REQUIRE(int(read.Drivers.size() + read.Refused.size()) == records);
}

void anyBytesReadBackAfterExport(const uint8_t* data, size_t size) {
    const DriverCsv::Reading read =
        DriverCsv::Read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    std::vector<Driver> drivers;
    QSet<QString> keys;
    for (const DriverCsv::ReadDriver& r : read.Drivers) {
        const Driver& d = r.Value;
        FUZZ_REQUIRE(!d.ShortName.isEmpty() && d.ShortName == d.ShortName.trimmed() &&
                     d.ShortName.size() <= TDriverTableModel::ShortNameMax &&
                     d.Name.size() <= TDriverTableModel::NameMax &&
                     d.Car.size() <= TDriverTableModel::CarMax);
        for (const QString& v : {d.ShortName, d.Name, d.Car})
            FUZZ_REQUIRE(!v.contains(QLatin1Char('\n')) && !v.contains(QLatin1Char('\r')));
        FUZZ_REQUIRE(!keys.contains(DriverCsv::ShortNameKey(d.ShortName)));
        keys.insert(DriverCsv::ShortNameKey(d.ShortName));
        drivers.push_back(d);
    }
    const DriverCsv::Reading again = DriverCsv::Read(DriverCsv::ExportDrivers(drivers));
    FUZZ_REQUIRE(again.Refused.empty());
    FUZZ_REQUIRE(again.Drivers.size() == drivers.size());
    for (size_t i = 0; i < drivers.size(); ++i)
        FUZZ_REQUIRE(again.Drivers[i].Value == drivers[i]);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    exactlyWhatTheLinesHeld(in);
    anyBytesReadBackAfterExport(data, size);
    return 0;
}
