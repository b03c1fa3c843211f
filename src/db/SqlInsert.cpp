/*
 * Builds the insert text with one "?" per set column and runs it with the values bound in the same
 * order.
 */
#include "SqlInsert.h"

#include "TDatabase.h"

QString SqlInsert::text() const {
    QStringList marks;
    for (int i = 0; i < m_columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("insert into %1 (%2)\nvalues (%3)\n")
        .arg(m_table, m_columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

void SqlInsert::exec() const {
    m_db.exec(text(), m_values);
}
