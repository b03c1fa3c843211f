#include "DriverGrouping.h"

#include "DbBusyScope.h"
#include "DbTransaction.h"
#include "FieldReaders.h"
#include "LapsNumbers.h"
#include "ShortNameUpdate.h"
#include "SqlStatement.h"
#include "TDatabase.h"

#include <QSqlQuery>
#include <algorithm>
#include <tuple>

namespace DriverGrouping {

std::vector<QChar> Letters(const std::vector<bool>& active, int maxSize) {
    int size = std::max(1, maxSize);
    int remaining = int(std::count(active.begin(), active.end(), true));
    ushort letter = 'A';
    int members = 0;
    std::vector<QChar> out;
    out.reserve(active.size());
    for (bool a : active) {
        if (!a) {
            out.push_back(QChar());
            continue;
        }
        if (members >= size) {
            members = 0;
            ++letter;
            if (remaining == size + 1)
                size = (remaining + 1) / 2;
        }
        out.push_back(QChar(letter));
        ++members;
        --remaining;
    }
    return out;
}

namespace {
struct Row {
    QString shortName;
    int32_t place = 0;
    int32_t handicap = 0;
    double laps = 0;
    int32_t starts = 0;
    bool active = true;
    QString grp; // the group stored now (a char column: compared trimmed)
    bool grpNull = true;
};

// The rows in seeding order. Sorted here rather than by ORDER BY: the
// engines disagree on where NULLs go and on how text collates; missing
// values count as 0 and the short name breaks every tie.
std::vector<Row> seeded(const TDatabase& db, int32_t tourID, int32_t tabID, Order order) {
    SqlStatement s(db);
    s.line("select shortname, place, handicap, laps, starts, inaktiv, grp from drivers");
    s.line("where tourid=", tourID);
    s.line("and tabid=", tabID);
    QSqlQuery q = s.exec();
    std::vector<Row> rows;
    while (q.next()) {
        Row r;
        r.shortName = FieldText(q, "shortname");
        r.place = FieldInt(q, "place");
        r.handicap = FieldInt(q, "handicap");
        r.laps = FieldLaps(q, "laps");
        r.starts = FieldInt(q, "starts");
        r.active = !FieldBool(q, "inaktiv");
        r.grpNull = q.value("grp").isNull();
        r.grp = FieldText(q, "grp").trimmed();
        rows.push_back(r);
    }
    // Three keys, each signed so that the smaller value seeds first.
    auto key = [order](const Row& r) -> std::tuple<double, double, double> {
        switch (order) {
        case Order::PlaceThenHandicap:
            return {-double(r.place), -double(r.handicap), 0.0};
        case Order::Handicap:
            return {-double(r.handicap), r.laps, double(r.starts)};
        case Order::LapsThenHandicap:
            break;
        }
        return {r.laps, -double(r.handicap), 0.0};
    };
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const auto ka = key(a), kb = key(b);
        return std::tie(ka, a.shortName) < std::tie(kb, b.shortName);
    });
    return rows;
}
} // namespace

bool FormGroups(TDatabase& db, int32_t tourID, int32_t tabID, Order order, int maxSize) {
    DbBusyScope busy(db);
    return db.ErrorScope([&] {
        DbTransaction transaction(db);
        const std::vector<Row> rows = seeded(db, tourID, tabID, order);
        std::vector<bool> active;
        for (const Row& r : rows)
            active.push_back(r.active);
        const std::vector<QChar> letters = Letters(active, maxSize);
        // Only groups that change are written: grouping again after a few
        // changes leaves most drivers where they were.
        ShortNameUpdate update(db, "drivers", {"grp"}, {{"tourid", tourID}, {"tabid", tabID}});
        for (size_t i = 0; i < rows.size(); ++i) {
            // No group is empty text, not NULL.
            const QString grp = letters[i].isNull() ? QStringLiteral("") : QString(letters[i]);
            if (rows[i].grpNull || rows[i].grp != grp)
                update.add(rows[i].shortName, {grp});
        }
        update.exec();
        transaction.commit();
    });
}

QString SeedingOrderBy(Order order) {
    switch (order) {
    case Order::PlaceThenHandicap:
        return QStringLiteral("order by place desc,handicap desc,shortname");
    case Order::Handicap:
        return QStringLiteral("order by handicap desc,laps,starts,shortname");
    case Order::LapsThenHandicap:
        break;
    }
    return QStringLiteral("order by laps,handicap desc,shortname");
}

} // namespace DriverGrouping
