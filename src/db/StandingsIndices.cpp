/*
 * One table of index names, tables and columns serves both creating the indices and listing their
 * names, so the two stay alike.
 */
#include "StandingsIndices.h"

#include "TDatabase.h"

namespace {
struct Index {
    const char* name;
    const char* table;
    const char* columns;
};
const Index indices[] = {
    {"Finish_Tour_Names", "Finish", "TourID,ShortName"},
    {"Drivers_Tour_Names", "Drivers", "TourID,ShortName"},
};
} // namespace

void CreateStandingsIndices(const TDatabase& db) {
    for (const Index& i : indices) {
        // "if not exists" leaves present indices alone, so this can run at every start; a refusal
        // throws and skips the rest.
        db.exec(QStringLiteral("create index if not exists %1 on %2 (%3)")
                    .arg(QLatin1String(i.name), QLatin1String(i.table), QLatin1String(i.columns)));
    }
}

const QStringList& StandingsIndexNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const Index& i : indices)
            n << QLatin1String(i.name);
        return n;
    }();
    return names;
}
