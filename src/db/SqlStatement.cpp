/*
 * Joins the lines, each ending in a line break, and runs them with the collected bound values.
 */
#include "SqlStatement.h"

#include "TDatabase.h"

QString SqlStatement::text() const {
    QString text;
    for (const QString& line : m_lines)
        text += line + QLatin1Char('\n');
    return text;
}

QSqlQuery SqlStatement::exec(bool forwardOnly) const {
    return m_db.exec(text(), m_values, forwardOnly);
}
