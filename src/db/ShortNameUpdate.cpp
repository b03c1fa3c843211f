/*
 * Collects rows, each a short name with its new column values, and exec writes them in as few
 * UPDATE statements as it can. Each chunk of rows becomes one statement that sets every column
 * with a CASE on shortname, filtered by the fixed key columns and an IN list of the chunk's names.
 * Rows that were never added keep their values.
 */
#include "ShortNameUpdate.h"

#include "SqlStatement.h"

#include <algorithm>

namespace {
// Rows a statement: keeps the bound values (short names once per column and
// once in the "in" list) far below every engine's limit.
constexpr size_t RowsPerStatement = 200;
} // namespace

ShortNameUpdate::ShortNameUpdate(TDatabase& db, const char* table, QStringList columns,
                                 std::vector<Key> keys)
    : m_db(db), m_table(table), m_columns(std::move(columns)), m_keys(std::move(keys)) {}

void ShortNameUpdate::add(const QString& shortName, std::vector<Value> values) {
    m_rows.emplace_back(shortName, std::move(values));
}

void ShortNameUpdate::exec() {
    // 450 rows run as chunks of 200, 200 and 50, and with no rows no statement runs. The rows are
    // cleared afterwards, so the object can be filled again.
    for (size_t first = 0; first < m_rows.size(); first += RowsPerStatement)
        execChunk(first, std::min(RowsPerStatement, m_rows.size() - first));
    m_rows.clear();
}

void ShortNameUpdate::execChunk(size_t first, size_t count) const {
    SqlStatement s(m_db);
    s.line("update ", m_table, " set");
    for (int c = 0; c < m_columns.size(); ++c) {
        s.line(m_columns[c], "=case shortname");
        for (size_t r = first; r < first + count; ++r) {
            const auto& [name, values] = m_rows[r];
            // Each row needs one value for each column, in column order; at() throws when a row
            // has fewer values.
            const Value& v = values.at(size_t(c));
            if (const auto* whole = std::get_if<int32_t>(&v))
                s.line("when ", SqlParam(name), " then ", *whole);
            else if (const auto* laps = std::get_if<Laps>(&v))
                s.line("when ", SqlParam(name), " then ", SqlLaps(laps->value));
            else
                s.line("when ", SqlParam(name), " then ", SqlParam(std::get<QString>(v)));
        }
        s.line(c + 1 < m_columns.size() ? "end," : "end");
    }
    for (size_t k = 0; k < m_keys.size(); ++k)
        s.line(k == 0 ? "where " : "and ", m_keys[k].first, "=", m_keys[k].second);
    s.line("and shortname in (");
    for (size_t r = first; r < first + count; ++r)
        s.line(SqlParam(m_rows[r].first), r + 1 < first + count ? "," : ")");
    s.exec();
}
