#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

class TDatabase;

// Writes some columns of many rows of one table, each row picked by its
// short name under fixed whole-number keys (tournament, race table, run), in
// a few statements instead of one a row: on a club server every statement is
// a round trip, and a season's race table holds hundreds of drivers.
//
//   ShortNameUpdate u(db, "drivers", {"place"}, {{"tourid", 1}, {"tabid", 3}});
//   u.add("Ann", {2});
//   u.exec();
//
// becomes "update drivers set place=case shortname when ? then 2 ... end
// where tourid=1 and tabid=3 and shortname in (?, ...)". Short names and texts
// are bound; whole numbers and laps are written as the house's statements
// write them. Runs inside the caller's transaction; throws DbError. GUI thread.
class ShortNameUpdate {
public:
    struct Laps {
        double value;
    };
    using Value = std::variant<int32_t, Laps, QString>;
    using Key = std::pair<const char*, int32_t>;

    ShortNameUpdate(TDatabase& db, const char* table, QStringList columns,
                    std::vector<Key> keys);

    // The row's new values, one per column in the order given.
    void add(const QString& shortName, std::vector<Value> values);
    bool empty() const { return m_rows.empty(); }
    // Writes every row added (nothing when none was) and forgets them.
    void exec();

private:
    void execChunk(size_t first, size_t count) const;

    TDatabase& m_db;
    const char* m_table;
    QStringList m_columns;
    std::vector<Key> m_keys;
    std::vector<std::pair<QString, std::vector<Value>>> m_rows;
};
