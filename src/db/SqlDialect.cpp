/*
 * Chooses the engine from the Qt driver name and, from it, column type names and the few statement
 * forms that differ. The connection passes every statement through mapStatement and asks
 * tableNamesQuery which tables its statements see.
 */
#include "SqlDialect.h"

#include <QRegularExpression>

SqlDialect SqlDialect::forDriver(const QString& driverName) {
    // The prefix test ignores case, so "QPSQL" and "qpsql" both pick PostgreSQL; any other name,
    // empty included, gets SQLite.
    if (driverName.startsWith(QLatin1String("QPSQL"), Qt::CaseInsensitive))
        return SqlDialect(Engine::PostgreSQL);
    return SqlDialect(Engine::SQLite);
}

QString SqlDialect::typeName(ColumnType type, int length) const {
    switch (type) {
    case ColumnType::Int:
        return QStringLiteral("INTEGER");
    case ColumnType::VarChar:
        return QStringLiteral("varchar(%1)").arg(length);
    case ColumnType::Char:
        // PostgreSQL pads char(n) with blanks on reading ("" comes back as
        // " "); SQLite never pads. varchar keeps both engines alike.
        return m_engine == Engine::PostgreSQL ? QStringLiteral("varchar(%1)").arg(length)
                                              : QStringLiteral("char(%1)").arg(length);
    case ColumnType::Memo:
        return QStringLiteral("TEXT");
    case ColumnType::DateTime:
        return QStringLiteral("TIMESTAMP");
    case ColumnType::Currency:
        return QStringLiteral("NUMERIC(19,4)");
    case ColumnType::Float:
        return m_engine == Engine::PostgreSQL ? QStringLiteral("DOUBLE PRECISION")
                                              : QStringLiteral("REAL");
    case ColumnType::Bit:
        return QStringLiteral("BOOLEAN");
    }
    // Reached only for a value outside the listed enumerators, which then gets an empty name.
    return QString();
}

QString SqlDialect::mapStatement(const QString& text) const {
    // Only a top right after a leading select is rewritten. Example: "select top 5 * from t"
    // captures "select " and "5" and keeps "* from t", giving "select * from t\nlimit 5\n"; text
    // without the pattern comes back unchanged.
    static const QRegularExpression top(QStringLiteral("^(\\s*select\\s+)top\\s+(\\d+)\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(text);
    if (!m.hasMatch())
        return text;
    QString result = m.captured(1) + text.mid(m.capturedEnd(0));
    // The added line break puts the limit clause on a line of its own.
    if (!result.endsWith(QLatin1Char('\n')))
        result += QLatin1Char('\n');
    return result + QStringLiteral("limit ") + m.captured(2) + QLatin1Char('\n');
}

QString SqlDialect::tableNamesQuery() const {
    // Empty for SQLite, so the caller falls back to the driver's own table list.
    if (m_engine != Engine::PostgreSQL)
        return QString();
    return QStringLiteral("select table_name from information_schema.tables\n"
                          "where table_schema=current_schema() and table_type='BASE TABLE'\n");
}
