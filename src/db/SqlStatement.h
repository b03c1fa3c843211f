#pragma once

#include "LapsNumbers.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <type_traits>

class TDatabase;

// A value bound as a parameter: written as "?" in the line, sent apart from
// the text. Every value that comes from the operator or from a row (short
// names, titles, date texts, comments, flags) goes this way, so an apostrophe
// in a name is just a character.
struct SqlParam {
    explicit SqlParam(QVariant v) : value(std::move(v)) {}
    QVariant value;
};

// A laps value written into the text with four decimals and a point.
struct SqlLaps {
    explicit SqlLaps(double v) : value(v) {}
    double value;
};

// Builds a statement line by line, the way the program's statements are
// written down, and runs it on the connection:
//
//   SqlStatement s(db);
//   s.line("select * from drivers");
//   s.line("where tourid=", tourID);
//   s.line("and tabid=", tabID);
//   s.line("and shortname=", SqlParam(shortName));
//   QSqlQuery q = s.exec();
//
// The pieces of a line are joined: text as it is, whole numbers in decimal,
// SqlParam as a bound "?", SqlLaps as "24.1200". Other types do not compile,
// so a decimal or a text value cannot slip into the SQL by accident. The
// statement is the lines each followed by a line break; "select top n"
// statements are adapted to the engine by the connection.
class SqlStatement {
public:
    explicit SqlStatement(const TDatabase& db) : m_db(db) {}

    template <class... Pieces> SqlStatement& line(const Pieces&... pieces) {
        QString text;
        (append(text, pieces), ...);
        m_lines << text;
        return *this;
    }

    QString text() const;
    const QVariantList& values() const { return m_values; }

    // Runs the statement; throws DbError.
    QSqlQuery exec(bool forwardOnly = true) const;

private:
    void append(QString& text, const QString& piece) { text += piece; }
    void append(QString& text, const char* piece) { text += QString::fromUtf8(piece); }
    void append(QString& text, const SqlParam& piece) {
        text += QLatin1Char('?');
        m_values << piece.value;
    }
    void append(QString& text, const SqlLaps& piece) { text += LapsText(piece.value); }
    template <class Int, std::enable_if_t<std::is_integral_v<Int> && !std::is_same_v<Int, bool> &&
                                              !std::is_same_v<Int, char>,
                                          int> = 0>
    void append(QString& text, Int piece) {
        text += QString::number(piece);
    }
    void append(QString&, double) = delete;
    void append(QString&, bool) = delete;

    const TDatabase& m_db;
    QStringList m_lines;
    QVariantList m_values;
};
