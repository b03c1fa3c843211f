/*
 * Turns CSV bytes into driver records and back. Read decodes the bytes, guesses the separator by
 * splitting the first records with each candidate, then walks the records with RecordReader. The
 * first record may become a header that maps fields to columns; each later record is checked
 * column by column through TDriverTableModel::CheckValue and against the short names seen before
 * it. Import runs Read, refuses drivers whose short name key is already in the namelist table, and
 * inserts the rest in batches inside one transaction. Export and ExportDrivers write a header line
 * and one ';'-separated line a driver, guarding cells with SafeCell and quoting them where needed.
 */
#include "DriverCsv.h"

#include "DbTransaction.h"
#include "FieldReaders.h"
#include "SqlStatement.h"
#include "TDatabase.h"
#include "TDriverTableModel.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>

namespace {
using Column = TDriverTableModel::Column;
// Read's place-based defaults list the field indices 0 to 3, one for each of these columns.
constexpr int ColumnCount = TDriverTableModel::ColumnCount;

// ---- Bytes to text ----------------------------------------------------

// What Windows-1252 puts at 0x80..0x9F; the five bytes it leaves unassigned
// read as the control characters of the same number, as Windows does.
constexpr std::array<char16_t, 32> cp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Maps each byte to exactly one UTF-16 unit, so the text has as many characters as there are
// bytes. Bytes below 0x80 and from 0xA0 up become the Latin-1 code point of the same value, for
// example 0xE9 becomes U+00E9; bytes 0x80..0x9F are looked up in cp1252High at b - 0x80.
QString fromWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // bytes[i] is a char, which may be signed; without the cast a byte such as 0xE9 would
        // compare as negative and miss both ranges.
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = b >= 0x80 && b < 0xA0 ? QChar(cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// The first bytes decide. FF FE means little-endian UTF-16 and FE FF means big-endian; anything
// else is tried as strict UTF-8, and only if that reports an error is the whole file read as
// Windows-1252, with a note. A leading U+FEFF is dropped on both Unicode paths so it does not
// stick to the first header field.
QString decode(const QByteArray& bytes, QStringList& notes) {
    auto withoutMark = [](QString text) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    };
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE);
        // A surrogate without its partner is no character: it could not be
        // stored or written again as it was read.
        QString text = withoutMark(utf16(bytes));
        // A high surrogate followed by a low one is a pair and both units are stepped over. Every
        // other surrogate becomes U+FFFD: a lone low one, a high one followed by anything else, or
        // a high one at the very end. Example: D83D DE00 stays, while D83D 0041 becomes FFFD 0041.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (text[i].isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
        return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // One bad sequence anywhere sends the whole file to Windows-1252, so a file is never decoded
    // partly one way and partly the other.
    if (!utf8.hasError())
        return withoutMark(text);
    notes << QCoreApplication::translate(
        "DriverCsv", "Die Datei ist nicht in UTF-8 geschrieben; sie wurde als Windows-1252 gelesen "
                     "(so speichern Tabellenprogramme unter Windows).");
    return fromWindows1252(bytes);
}

// ---- Records ------------------------------------------------------------

struct Record {
    int Line = 0; // first line, from 1
    QString Text; // as shown in the report (line breaks as spaces)
    // One entry for each separator-split field, empty ones included, with quoted fields already
    // unquoted; 'A;B;' gives three fields, the last one empty.
    QStringList Fields;
    QString Error; // why it does not parse; then Fields is incomplete
};

// A lone CR also ends a line.
bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Reads records from `text` with `separator`. A quoted field runs to its
// closing quote across line breaks; a line break in it becomes one space. A
// quote that is never closed refuses only the line it opens on, and reading
// goes on with the next line.
class RecordReader {
public:
    RecordReader(const QString& text, QChar separator) : m_text(text), m_sep(separator) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // Reads one record from the current position: fields are collected until a line break or the
    // end of the text, and the position is left at the start of the next line. A refused record
    // carries Error, its text, and whatever fields were read before the problem.
    Record next() {
        Record r;
        r.Line = m_line;
        // Kept so that a refused record can rewind to its opening line after a quoted field has
        // run over later lines.
        const qsizetype start = m_pos;
        const int startLine = m_line;
        while (true) {
            QString field;
            const qsizetype fieldStart = m_pos;
            // Blanks before an opening quote are allowed, so a field written as  "a;b" with
            // leading blanks still counts as quoted.
            skipBlanks();
            if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('"')) {
                ++m_pos;
                // Not closed before the end: refuse the opening line only.
                if (!readQuoted(field))
                    return refuseOpeningLine(r, start, startLine);
                // Blanks after the closing quote are dropped; anything else before the separator
                // or the line end makes the record bad.
                skipBlanks();
                if (m_pos < m_text.size() && m_text[m_pos] != m_sep &&
                    !isLineBreak(m_text[m_pos])) {
                    // The quote that ran across lines was a stray one:
                    // refuse its line and read the next on its own.
                    if (m_line > startLine)
                        return refuseOpeningLine(r, start, startLine);
                    // The quote stayed on one line, so the rest of that line belongs to the
                    // refused record and the next call starts on the following line.
                    skipToLineEnd();
                    r.Text = shown(start, m_pos);
                    r.Error = QCoreApplication::translate(
                        "DriverCsv", "nach dem schließenden Anführungszeichen steht noch Text.");
                    skipLineBreak();
                    return r;
                }
            } else {
                // Not quoted: goes back over the skipped blanks and takes the raw text up to the
                // separator or the line end, then trims it, so inner blanks stay. Example: '  Max
                // Muster ' becomes 'Max Muster'.
                m_pos = fieldStart;
                while (m_pos < m_text.size() && m_text[m_pos] != m_sep &&
                       !isLineBreak(m_text[m_pos]))
                    ++m_pos;
                field = m_text.mid(fieldStart, m_pos - fieldStart).trimmed();
            }
            r.Fields << field;
            if (m_pos < m_text.size() && m_text[m_pos] == m_sep) {
                ++m_pos;
                continue;
            }
            // Text is cut before the line break, so the report shows this record only.
            r.Text = shown(start, m_pos);
            skipLineBreak();
            return r;
        }
    }

private:
    // Rewinds to the record's first line and consumes exactly that line, so any lines the stray
    // quote swallowed are read again as records of their own.
    Record refuseOpeningLine(Record r, qsizetype start, int startLine) {
        m_pos = start;
        m_line = startLine;
        skipToLineEnd();
        r.Text = shown(start, m_pos);
        r.Error = QCoreApplication::translate("DriverCsv",
                                              "ein Anführungszeichen wird nicht geschlossen.");
        skipLineBreak();
        return r;
    }
    // Stops at the separator and at line breaks even though tab and CR count as spaces, so a tab
    // separator is never swallowed as a blank.
    void skipBlanks() {
        while (m_pos < m_text.size() && m_text[m_pos] != m_sep && !isLineBreak(m_text[m_pos]) &&
               m_text[m_pos].isSpace())
            ++m_pos;
    }
    void skipToLineEnd() {
        while (m_pos < m_text.size() && !isLineBreak(m_text[m_pos]))
            ++m_pos;
    }
    // CRLF, LF or CR; counts the line.
    bool skipLineBreak() {
        if (m_pos >= m_text.size() || !isLineBreak(m_text[m_pos]))
            return false;
        // CR LF is one break, so a Windows file does not count two lines for each one.
        if (m_text[m_pos] == QLatin1Char('\r') && m_pos + 1 < m_text.size() &&
            m_text[m_pos + 1] == QLatin1Char('\n'))
            ++m_pos;
        ++m_pos;
        ++m_line;
        return true;
    }
    // Called just after the opening quote. A doubled quote becomes one quote, and a line break (CR
    // LF counted once) becomes one space and advances the line count. Example: "say ""hi""" gives
    // say "hi". Returns false, with the position at the end of the text, when no closing quote
    // follows.
    bool readQuoted(QString& field) {
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == QLatin1Char('"')) {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == QLatin1Char('"')) {
                    field += c;
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return true;
            }
            if (isLineBreak(c)) {
                skipLineBreak();
                field += QLatin1Char(' ');
                continue;
            }
            field += c;
            ++m_pos;
        }
        return false;
    }
    // Report text: line breaks turn into spaces, the result is trimmed, and anything over 80
    // characters is cut to 79 plus an ellipsis, so it never exceeds 80.
    QString shown(qsizetype from, qsizetype to) const {
        QString text = m_text.mid(from, to - from);
        for (QChar& c : text)
            if (isLineBreak(c))
                c = QLatin1Char(' ');
        text = text.trimmed();
        if (text.size() > 80)
            text = text.left(79) + QChar(0x2026);
        return text;
    }

    // A reference: the text must outlive the reader.
    const QString& m_text;
    const QChar m_sep;
    qsizetype m_pos = 0;
    // Line of m_pos, from 1. Only skipLineBreak advances it, and refuseOpeningLine resets it.
    int m_line = 1;
};

// Also true for a record with no fields and for ';;;' with four empty fields; Read skips such
// records without a word.
bool isEmptyRecord(const Record& r) {
    for (const QString& f : r.Fields)
        if (!f.isEmpty())
            return false;
    return true;
}

// The separator that splits the first record with more than one field into
// the most fields, quoted text not counting; ';' before tab before ',' on a
// tie.
QChar guessSeparator(const QString& text) {
    const QChar candidates[] = {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')};
    constexpr int Looked = 20;
    std::array<std::array<qsizetype, Looked>, 3> fields{};
    for (size_t k = 0; k < 3; ++k) {
        RecordReader reader(text, candidates[k]);
        // n advances only inside the body, when a record is counted, so blank lines do not use up
        // the 20 slots.
        for (int n = 0; n < Looked && !reader.atEnd();) {
            const Record r = reader.next();
            if (r.Error.isEmpty() && isEmptyRecord(r) && r.Fields.size() <= 1)
                continue; // an empty line
            // A refused record scores 0, so a separator under which quoting breaks cannot win on
            // that record.
            fields[k][size_t(n++)] = r.Error.isEmpty() ? r.Fields.size() : 0;
        }
    }
    // Compares the candidates record by record, and the first record whose best count exceeds one
    // decides. Only a strictly larger count replaces best, so 'a;b,c' gives 2 for both ';' and ','
    // and ';' is chosen.
    for (size_t n = 0; n < Looked; ++n) {
        size_t best = 0;
        for (size_t k = 1; k < 3; ++k)
            if (fields[k][n] > fields[best][n])
                best = k;
        if (fields[best][n] > 1)
            return candidates[best];
    }
    // Reached when no record splits under any candidate, as in a one-column file; each record then
    // reads as one field.
    return QLatin1Char(';');
}

// ---- Header -------------------------------------------------------------

QString headerWord(const QString& field) {
    // 'Short_Name', 'short name' and 'SHORT-NAME' all become 'shortname'.
    QString word = field.toCaseFolded();
    word.remove(QLatin1Char(' '));
    word.remove(QLatin1Char('_'));
    word.remove(QLatin1Char('-'));
    word.remove(QLatin1Char('.'));
    return word;
}

// The column a header field names, or -1.
int headerColumn(const QString& field) {
    // Built once, on first use. The keys are written already folded; both 'kürzel' and 'kuerzel'
    // are listed because folding keeps ü as it is.
    static const QHash<QString, int> words = [] {
        QHash<QString, int> w;
        for (const char* s : {"shortname", "short", "nick", "nickname", "alias", "driver", "fahrer",
                              "kurzname", "kurz", "kürzel", "kuerzel", "spitzname", "rufname"})
            w.insert(QString::fromUtf8(s), Column::ShortName);
        for (const char* s : {"name", "fullname", "vollname", "vollername", "vollständigername",
                              "fahrername", "realname"})
            w.insert(QString::fromUtf8(s), Column::Name);
        for (const char* s :
             {"car", "fahrzeug", "auto", "wagen", "vehicle", "modell", "model", "kart", "slotcar"})
            w.insert(QString::fromUtf8(s), Column::Car);
        for (const char* s : {"handicap", "hc", "hcp", "vorgabe"})
            w.insert(QString::fromUtf8(s), Column::Handicap);
        return w;
    }();
    return words.value(headerWord(field), -1);
}

// Base-10 integer within int range; '2.5' or '3 Punkte' are not whole numbers.
bool isWholeNumber(const QString& text) {
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// Any column other than the first three cases gets the handicap title.
QString columnTitle(int column) {
    switch (column) {
    case Column::ShortName:
        return QCoreApplication::translate("DriverCsv", "Kurzname");
    case Column::Name:
        return QCoreApplication::translate("DriverCsv", "Name");
    case Column::Car:
        return QCoreApplication::translate("DriverCsv", "Fahrzeug");
    default:
        return QCoreApplication::translate("DriverCsv", "Handicap");
    }
}

// Line numbers as "3, 5, 9" (the first ten, then "…").
QString lineList(const QList<int>& lines) {
    QStringList shown;
    for (int i = 0; i < lines.size() && i < 10; ++i)
        shown << QString::number(lines[i]);
    if (lines.size() > 10)
        shown << QString(QChar(0x2026));
    return shown.join(QLatin1String(", "));
}

// The characters that make a spreadsheet run a cell as a formula when they come first; SafeCell
// and CellValue share them, so each undoes the other.
const QString formulaStarts = QStringLiteral("=+-@\t\r");

} // namespace

// Example: ' Zoë ' and 'ZOË' both give 'zoë'. NFC comes first, so an e followed by a combining
// diaeresis matches the single character ë.
QString DriverCsv::ShortNameKey(const QString& shortName) {
    return shortName.trimmed().normalized(QString::NormalizationForm_C).toCaseFolded();
}

// Skips leading apostrophes and tests the first other character: '=1+1' becomes an apostrophe plus
// '=1+1', and an apostrophe plus '=x' becomes two apostrophes plus '=x', so CellValue's single
// removal gives the input back. Text made only of apostrophes, or with any other first character,
// is returned unchanged.
QString DriverCsv::SafeCell(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char('\''))
        ++i;
    if (i < text.size() && formulaStarts.contains(text[i]))
        return QLatin1Char('\'') + text;
    return text;
}

// Removes one apostrophe only when the apostrophes are followed by a formula character. An
// apostrophe plus 'Max' stays as written, since SafeCell never adds one there.
QString DriverCsv::CellValue(const QString& cell) {
    qsizetype i = 0;
    while (i < cell.size() && cell[i] == QLatin1Char('\''))
        ++i;
    if (i > 0 && i < cell.size() && formulaStarts.contains(cell[i]))
        return cell.mid(1);
    return cell;
}

// Reads every record once. The first non-empty, unrefused record is tested as a header; each
// record after it lands in Drivers or in Refused. Notes collect the encoding, header and
// defaulted-column messages.
DriverCsv::Reading DriverCsv::Read(const QByteArray& bytes) {
    Reading reading;
    const QString text = decode(bytes, reading.Notes);
    RecordReader reader(text, guessSeparator(text));

    // What each field holds: a column, Ignored (a column the header names
    // that the list has no place for) or Unknown (must be empty). Without a
    // header the four columns by place.
    constexpr int Ignored = -2, Unknown = -1;
    // roleOf maps a field index to a column, Ignored or Unknown, and an index beyond its size
    // counts as Unknown. fieldOf maps a column to its field index or Unknown.
    std::vector<int> roleOf{0, 1, 2, 3};
    std::array<int, ColumnCount> fieldOf{0, 1, 2, 3};
    bool first = true;
    // For each column, the lines whose record was too short to hold it.
    std::array<QList<int>, ColumnCount> defaulted;
    QHash<QString, int> seen; // short name key -> line

    while (!reader.atEnd()) {
        Record r = reader.next();
        // Checked before first is cleared, so blank lines ahead of the header do not stop it from
        // being one.
        if (r.Error.isEmpty() && isEmptyRecord(r))
            continue;
        // Only a refused record is written into the report.
        auto where = [&r] {
            return QCoreApplication::translate("DriverCsv", "Zeile %1 (%2): ")
                .arg(r.Line)
                .arg(r.Text);
        };
        if (!r.Error.isEmpty()) {
            // A refused first record uses up the header chance; no later record is ever taken as a
            // header.
            first = false;
            reading.Refused.push_back({r.Line, where() + r.Error});
            continue;
        }
        if (first) {
            first = false;
            int named = 0;
            for (const QString& f : r.Fields)
                named += headerColumn(f) >= 0 ? 1 : 0;
            const QString handicap = r.Fields.value(3);
            // An empty fourth field does not count as non-numeric. A cell of an apostrophe plus
            // '-3' counts as the number -3 after CellValue.
            const bool noHandicap = !handicap.isEmpty() && !isWholeNumber(CellValue(handicap));
            // Example: 'Kurz;Name;Auto;HC' names four columns. 'Max;Max Muster;Kart 3;abc' names
            // none, but it has four fields and 'abc' is not a whole number, so it is taken as a
            // header too, with every field keeping its place.
            if (named >= 2 || (named == 1 && (noHandicap || r.Fields.size() == 1)) ||
                (r.Fields.size() >= ColumnCount && noHandicap)) {
                // Named columns where they stand; a field naming none keeps
                // the column of its place while that one is free.
                roleOf.assign(size_t(r.Fields.size()), Unknown);
                fieldOf.fill(Unknown);
                for (int f = 0; f < r.Fields.size(); ++f) {
                    const int c = headerColumn(r.Fields[f]);
                    if (c >= 0 && fieldOf[size_t(c)] == Unknown) {
                        fieldOf[size_t(c)] = f;
                        roleOf[size_t(f)] = c;
                    }
                }
                // An unnamed field keeps the column of its place while that column is free; any
                // other non-empty field, a repeated name included, becomes Ignored with a note.
                // Example: with a header 'Kurz;Kurz' the second field is ignored. An empty unnamed
                // field beyond the four stays Unknown, so data under it is refused later.
                for (int f = 0; f < r.Fields.size(); ++f) {
                    if (roleOf[size_t(f)] != Unknown)
                        continue;
                    if (headerColumn(r.Fields[f]) < 0 && f < ColumnCount &&
                        fieldOf[size_t(f)] == Unknown) {
                        fieldOf[size_t(f)] = f;
                        roleOf[size_t(f)] = f;
                    } else if (!r.Fields[f].isEmpty()) {
                        roleOf[size_t(f)] = Ignored;
                        reading.Notes << QCoreApplication::translate(
                                             "DriverCsv", "Die Spalte „%1“ wird nicht übernommen.")
                                             .arg(r.Fields[f]);
                    }
                }
                // Prepended, so the header note comes ahead of every note added before it.
                reading.Notes.prepend(
                    QCoreApplication::translate("DriverCsv", "Zeile %1 ist als Kopfzeile gelesen.")
                        .arg(r.Line));
                // Without a short-name column no record could pass, so reading stops here with
                // Drivers empty.
                if (fieldOf[Column::ShortName] == Unknown) {
                    reading.Refused.push_back(
                        {r.Line,
                         where() + QCoreApplication::translate(
                                       "DriverCsv",
                                       "die Kopfzeile nennt keine Spalte für den Kurznamen; "
                                       "es wurde nichts übernommen.")});
                    return reading;
                }
                // These columns are skipped in every record and keep the Driver defaults.
                for (int c = 0; c < ColumnCount; ++c)
                    if (fieldOf[size_t(c)] == Unknown)
                        reading.Notes
                            << QCoreApplication::translate("DriverCsv",
                                                           "Die Datei hat keine Spalte „%1“: %2.")
                                   .arg(columnTitle(c),
                                        c == Column::Handicap
                                            ? QCoreApplication::translate("DriverCsv", "0 gesetzt")
                                            : QCoreApplication::translate("DriverCsv",
                                                                          "leer gelassen"));
                // The header row itself is not a driver.
                continue;
            }
        }
        // Fields that hold no column: taken only when empty.
        QString why;
        // Data is refused under an Unknown field and under any field past roleOf; Ignored fields
        // are dropped silently. Without a header, 'A;B;C;0;x' is refused as having more than 4
        // fields, while 'A;B;C;0;' is not refused for its fifth field.
        for (qsizetype f = 0; f < r.Fields.size() && why.isEmpty(); ++f)
            if (size_t(f) >= roleOf.size() || roleOf[size_t(f)] == Unknown)
                if (!r.Fields[f].isEmpty())
                    why = QCoreApplication::translate("DriverCsv", "mehr als %1 Felder.")
                              .arg(roleOf.size());

        ReadDriver d;
        d.Line = r.Line;
        d.Text = r.Text;
        // Columns in index order, stopping at the first one CheckValue refuses, so only that
        // reason is reported.
        for (int c = 0; c < ColumnCount && why.isEmpty(); ++c) {
            const int f = fieldOf[size_t(c)];
            if (f == Unknown)
                continue; // the header said so already
            // value() yields an empty string for the missing field, which then goes through
            // CheckValue like any other cell.
            if (f >= r.Fields.size())
                defaulted[size_t(c)] << r.Line;
            // Removes the apostrophe SafeCell adds on export, so an exported list reads back
            // unchanged.
            const QString value = CellValue(r.Fields.value(f));
            QVariant normalized;
            why = TDriverTableModel::CheckValue(Column(c), value, &normalized);
            if (!why.isEmpty())
                break;
            switch (c) {
            case Column::ShortName:
                d.Value.ShortName = normalized.toString();
                break;
            case Column::Name:
                d.Value.Name = normalized.toString();
                break;
            case Column::Car:
                d.Value.Car = normalized.toString();
                break;
            default:
                d.Value.Handicap = normalized.toInt();
            }
        }
        if (why.isEmpty()) {
            // Only accepted records enter seen, so the first accepted record with a key stays, and
            // a refused record never blocks a later one.
            const QString key = ShortNameKey(d.Value.ShortName);
            const auto earlier = seen.constFind(key);
            if (earlier != seen.cend())
                why = QCoreApplication::translate("DriverCsv",
                                                  "der Kurzname „%1“ steht schon in Zeile %2.")
                          .arg(d.Value.ShortName)
                          .arg(*earlier);
            else
                seen.insert(key, r.Line);
        }
        if (!why.isEmpty()) {
            // Lines a column was defaulted in count only when taken.
            for (auto& lines : defaulted)
                if (!lines.isEmpty() && lines.last() == r.Line)
                    lines.removeLast();
            reading.Refused.push_back({r.Line, where() + why});
            continue;
        }
        reading.Drivers.push_back(d);
    }
    // One note for each defaulted column, listing the lines where it was missing.
    for (int c = 0; c < ColumnCount; ++c)
        if (!defaulted[size_t(c)].isEmpty())
            reading.Notes << QCoreApplication::translate("DriverCsv",
                                                         "„%1“ fehlte in Zeile %2: %3.")
                                 .arg(columnTitle(c), lineList(defaulted[size_t(c)]),
                                      c == Column::Handicap
                                          ? QCoreApplication::translate("DriverCsv", "0 gesetzt")
                                          : QCoreApplication::translate("DriverCsv",
                                                                        "leer gelassen"));
    return reading;
}

// Read first, then the database. The names already stored are read inside the same transaction as
// the inserts; a driver whose key is taken is refused, naming the stored spelling when it differs.
// The refusals from Read and from here are merged and sorted by line.
DriverCsv::ImportReport DriverCsv::Import(TDatabase& db, const QByteArray& bytes,
                                          const Progress& progress) {
    const Reading reading = Read(bytes);
    ImportReport report;
    report.notes = reading.Notes;
    std::vector<Refusal> refused = reading.Refused;

    DbTransaction transaction(db);
    // The short names already in the list, read once.
    QHash<QString, QString> taken;
    {
        SqlStatement s(db);
        s.line("select shortname from namelist");
        QSqlQuery q = s.exec();
        while (q.next()) {
            const QString name = FieldText(q, "ShortName");
            taken.insert(ShortNameKey(name), name);
        }
    }
    // Pointers into reading.Drivers, which stays alive and unchanged until the inserts are done.
    std::vector<const Driver*> added;
    added.reserve(reading.Drivers.size());
    for (const ReadDriver& d : reading.Drivers) {
        // Example: the list holds 'Max' and the file has 'MAX'; the keys match and the message
        // names both spellings. For 'Max' itself the list's own message is used.
        const auto there = taken.constFind(ShortNameKey(d.Value.ShortName));
        if (there == taken.cend()) {
            added.push_back(&d.Value);
            continue;
        }
        const QString where =
            QCoreApplication::translate("DriverCsv", "Zeile %1 (%2): ").arg(d.Line).arg(d.Text);
        refused.push_back(
            {d.Line,
             where + (*there == d.Value.ShortName
                          ? TDriverTableModel::tr("Der Kurzname „%1“ ist schon vergeben.")
                                .arg(d.Value.ShortName)
                          : QCoreApplication::translate(
                                "DriverCsv", "der Kurzname „%1“ ist schon als „%2“ vergeben.")
                                .arg(d.Value.ShortName, *there))});
    }
    // Many rows a statement: a statement per row costs a round trip each on
    // a server.
    constexpr size_t RowsAStatement = 200;
    // Example: 450 drivers give statements of 200, 200 and 50 rows, with progress reported as 200,
    // 400 and 450 of 450. With no drivers, nothing is inserted and progress is never called.
    for (size_t from = 0; from < added.size(); from += RowsAStatement) {
        SqlStatement s(db);
        s.line("insert into namelist (shortname,name,car,handicap) values");
        const size_t to = std::min(added.size(), from + RowsAStatement);
        for (size_t i = from; i < to; ++i) {
            const Driver& d = *added[i];
            // The last row of a batch ends without a comma, so the statement holds one multi-row
            // values list.
            s.line("(", SqlParam(d.ShortName), ",", SqlParam(d.Name), ",", SqlParam(d.Car), ",",
                   SqlParam(d.Handicap), i + 1 < to ? ")," : ")");
        }
        s.exec();
        if (progress)
            progress(int(to), int(added.size()));
    }
    // Committed only after every batch has run.
    transaction.commit();

    report.accepted = int(added.size());
    std::stable_sort(refused.begin(), refused.end(),
                     [](const Refusal& a, const Refusal& b) { return a.Line < b.Line; });
    for (const Refusal& r : refused)
        report.rejected << r.Text;
    return report;
}

namespace {
// Quotes a field with leading or trailing blanks, which unquoted reading would trim, or one
// holding a separator, quote, tab or line break; inner quotes are doubled. Example: a;b is written
// as "a;b".
QString quoted(const QString& field) {
    static const QString special = QStringLiteral(";,\"\t\r\n");
    bool plain = field == field.trimmed();
    for (qsizetype i = 0; plain && i < field.size(); ++i)
        plain = !special.contains(field[i]);
    if (plain)
        return field;
    QString f = field;
    f.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + f + QLatin1Char('"');
}
} // namespace

// headerColumn knows every name in this header line, so a file written here is read back with its
// header detected. The handicap is a plain number and needs no guarding or quoting.
QByteArray DriverCsv::ExportDrivers(const std::vector<Driver>& drivers) {
    // The mark lets a spreadsheet that guesses the encoding read UTF-8.
    QString text = QChar(0xFEFF) + QStringLiteral("ShortName;Name;Car;Handicap\n");
    for (const Driver& d : drivers) {
        text += quoted(SafeCell(d.ShortName)) + QLatin1Char(';') + quoted(SafeCell(d.Name)) +
                QLatin1Char(';') + quoted(SafeCell(d.Car)) + QLatin1Char(';') +
                QString::number(d.Handicap) + QLatin1Char('\n');
    }
    // The mark goes into the UTF-8 bytes, and decode drops it again on reading.
    return text.toUtf8();
}

// rowCount counts only the rows already fetched, which is why fetching runs first.
QByteArray DriverCsv::Export(TDriverTableModel& model) {
    // Every row, not only those the model has fetched so far.
    while (model.canFetchMore())
        model.fetchMore();
    std::vector<Driver> drivers;
    // Display text of each cell; the handicap text turns back into a number with toInt, which
    // gives 0 when it does not parse.
    auto cell = [&model](int r, Column c) {
        return model.data(model.index(r, model.modelColumn(c))).toString();
    };
    for (int r = 0; r < model.rowCount(); ++r)
        drivers.push_back({cell(r, Column::ShortName), cell(r, Column::Name), cell(r, Column::Car),
                           cell(r, Column::Handicap).toInt()});
    return ExportDrivers(drivers);
}
