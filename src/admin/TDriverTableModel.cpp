/*
 * An editable SQL model of the driver list: NameList when the tour id is 0, otherwise TDrivers
 * filtered to that tour. Edits are held in the model until post() writes them in one transaction,
 * or revertAll() drops them. setData runs every edit of the four driver columns through check(),
 * which validates and normalises the value and checks short-name uniqueness and renames. A refusal
 * is stored in m_refusal and emitted as Refused. sortBy() only records the wanted order. The next
 * select() sorts with a collator for the chosen language and embeds the result in the SQL as a
 * CASE rank. New tournament rows are preset with the tour id and zeroed counters.
 */
#include "TDriverTableModel.h"

#include "DriverCsv.h"
#include "SqlTableModels.h"
#include "TDatabase.h"
#include "Tournaments.h"
#include "ValidationError.h"

#include <QCollator>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <vector>

namespace {
// Indexed by the Column enum, so the order here must match it.
const char* const columnNames[] = {"ShortName", "Name", "Car", "Handicap"};
} // namespace

TDriverTableModel::TDriverTableModel(TDatabase& db, int32_t tourID, QObject* parent)
    : QSqlTableModel(parent, db.database()), m_db(db), m_tourID(tourID) {
    // Manual submit: nothing reaches the table until post(); Cancel and setTourID throw pending
    // edits away with revertAll().
    setEditStrategy(QSqlTableModel::OnManualSubmit);
    setTable(EngineTableName(db, m_tourID == 0 ? QStringLiteral("NameList")
                                               : QStringLiteral("TDrivers")));
    if (m_tourID != 0)
        setFilter(QStringLiteral("tourid=%1").arg(m_tourID));
    connect(this, &QSqlTableModel::primeInsert, this, &TDriverTableModel::presetNewRow);
    retranslate();
}

// Pending edits of the previous tour are dropped before the filter changes; the new filter applies
// at the next select().
void TDriverTableModel::setTourID(int32_t tourID) {
    revertAll();
    m_tourID = tourID;
    setFilter(QStringLiteral("tourid=%1").arg(m_tourID));
}

int TDriverTableModel::modelColumn(Column column) const {
    // When the table has no such field, fieldIndex gives -1.
    return fieldIndex(QLatin1String(columnNames[column]));
}

// For a model column that none of the four maps to, `known` is set false and ShortName is returned
// only as a placeholder, so callers must test `known`.
TDriverTableModel::Column TDriverTableModel::columnOf(int modelColumn, bool* known) const {
    for (int c = 0; c < ColumnCount; ++c) {
        if (this->modelColumn(Column(c)) == modelColumn) {
            *known = true;
            return Column(c);
        }
    }
    *known = false;
    return ShortName;
}

// Only stored; the order takes effect in selectStatement() at the next select().
void TDriverTableModel::sortBy(Column column, bool descending, const QLocale& language) {
    m_sortColumn = column;
    m_descending = descending;
    m_language = language;
}

QString TDriverTableModel::selectStatement() const {
    const QString plain = QSqlTableModel::selectStatement();
    if (m_sortColumn < 0 || plain.isEmpty())
        return plain;
    // No engine collates as the interface's language does on both SQLite and
    // PostgreSQL, so the order is worked out here and handed back as a rank
    // per short name (the key of the list).
    QSqlDriver* driver = database().driver();
    const QString shortName = record().fieldName(modelColumn(ShortName));
    const QString sortField = record().fieldName(modelColumn(Column(m_sortColumn)));
    QString read = QStringLiteral("select %1, %2 from %3")
                       .arg(driver->escapeIdentifier(shortName, QSqlDriver::FieldName),
                            driver->escapeIdentifier(sortField, QSqlDriver::FieldName),
                            driver->escapeIdentifier(tableName(), QSqlDriver::TableName));
    // The ranking query sees the same rows as the model, thanks to the same tour filter.
    if (!filter().isEmpty())
        read += QStringLiteral(" where ") + filter();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(read))
        return plain; // select() reports the engine's refusal
    struct Row {
        QString name;
        QVariant key;
    };
    std::vector<Row> rows;
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1)});
    if (rows.empty())
        return plain;
    QCollator collator(m_language);
    collator.setNumericMode(true);
    const bool numeric = m_sortColumn == Handicap;
    // Handicap compares as integers and the other columns with the collator in numeric mode, so
    // "Car 2" comes before "Car 10". Descending flips only the key order. Equal keys are broken by
    // short name, always ascending, and stable_sort keeps the read order for full ties.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        int order = numeric ? (a.key.toInt() < b.key.toInt()   ? -1
                               : a.key.toInt() > b.key.toInt() ? 1
                                                               : 0)
                            : collator.compare(a.key.toString(), b.key.toString());
        if (m_descending)
            order = -order;
        if (order == 0)
            order = collator.compare(a.name, b.name);
        return order < 0;
    });
    // Each short name is ranked by its sorted position. For Anna then Bert this gives "order by
    // case ShortName when 'Anna' then 0 when 'Bert' then 1 else 2 end". A name not in the list
    // sorts last.
    QString rank = QStringLiteral(" order by case ") +
                   driver->escapeIdentifier(shortName, QSqlDriver::FieldName);
    // formatValue quotes the name as an SQL literal for this driver, so quotes inside names
    // survive.
    QSqlField literal(QStringLiteral("name"), QMetaType(QMetaType::QString));
    for (size_t i = 0; i < rows.size(); ++i) {
        literal.setValue(rows[i].name);
        rank += QStringLiteral(" when %1 then %2").arg(driver->formatValue(literal)).arg(i);
    }
    return plain + rank + QStringLiteral(" else %1 end").arg(rows.size());
}

void TDriverTableModel::retranslate() {
    setHeaderData(modelColumn(ShortName), Qt::Horizontal, tr("Fahrer"));
    setHeaderData(modelColumn(Name), Qt::Horizontal, tr("Name"));
    setHeaderData(modelColumn(Car), Qt::Horizontal, tr("Fahrzeug"));
    setHeaderData(modelColumn(Handicap), Qt::Horizontal, tr("Handicap"));
}

// Only tournament rows get presets. The fields are marked generated, so the zeroes and TourID are
// written in the insert.
void TDriverTableModel::presetNewRow(int, QSqlRecord& record) {
    if (m_tourID == 0)
        return;
    record.setValue(QStringLiteral("TourID"), m_tourID);
    for (const char* counter : {"Races", "Starts", "Laps", "Points", "Place", "Handicap"}) {
        record.setValue(QLatin1String(counter), 0);
        record.setGenerated(QLatin1String(counter), true);
    }
    record.setValue(QStringLiteral("Inaktiv"), false);
    record.setGenerated(QStringLiteral("Inaktiv"), true);
    record.setGenerated(QStringLiteral("TourID"), true);
}

QString TDriverTableModel::check(Column column, const QVariant& value, int row,
                                 QVariant* normalized) const {
    // CheckValue runs first; only an accepted short name goes on to the uniqueness and rename
    // checks.
    const QString why = CheckValue(column, value, normalized);
    if (!why.isEmpty() || column != ShortName)
        return why;
    // Names differing only in case are one driver, as in the CSV import.
    const QString name = normalized->toString();
    const QString key = DriverCsv::ShortNameKey(name);
    const int col = modelColumn(ShortName);
    // Compares with every other row still in the model, including unposted inserts and edits, but
    // skips rows marked deleted and the edited row itself.
    for (int r = 0; r < rowCount(); ++r) {
        if (r != row && !isRemoved(r) &&
            DriverCsv::ShortNameKey(QSqlTableModel::data(index(r, col)).toString()) == key)
            return tr("Der Kurzname „%1“ ist schon vergeben.").arg(name);
    }
    // A tournament's driver who races in its tables keeps the short name
    // (to the letter): the results carry it, and a renamed driver would lose
    // them. The stored name, not the one typed before; none for a new row.
    const QString stored =
        row >= 0 ? QSqlQueryModel::data(index(row, col)).toString().trimmed() : QString();
    // The comparison is exact, so even a change of letter case is refused for a driver already in
    // the race tables.
    if (m_tourID > 0 && !stored.isEmpty() && stored != name &&
        Tournaments::DriverInRaceTables(m_db, m_tourID, stored))
        return tr("„%1“ fährt schon in den Renntabellen dieses Turniers: der Kurzname kann "
                  "nicht mehr geändert werden, sonst verlöre der Fahrer seine Ergebnisse.")
            .arg(stored);
    return QString();
}

QString TDriverTableModel::CheckValue(Column column, const QVariant& value, QVariant* normalized) {
    // A null value is checked as an empty text.
    const QString text = value.isNull() ? QString() : value.toString();
    switch (column) {
    case ShortName: {
        const QString name = text.trimmed();
        if (name.isEmpty())
            return tr("Der Kurzname (Fahrer) darf nicht leer sein.");
        // The length limit applies to the trimmed name. Name and Car are not trimmed, so their
        // blanks count.
        if (name.size() > ShortNameMax)
            return tr("Der Kurzname „%1“ ist länger als %2 Zeichen.").arg(name).arg(ShortNameMax);
        *normalized = name;
        return QString();
    }
    case Name:
    case Car: {
        const int max = column == Name ? NameMax : CarMax;
        if (text.size() > max)
            return (column == Name ? tr("Der Name „%1“ ist länger als %2 Zeichen.")
                                   : tr("Das Fahrzeug „%1“ ist länger als %2 Zeichen."))
                .arg(text)
                .arg(max);
        *normalized = text;
        return QString();
    }
    case Handicap: {
        const QString number = text.trimmed();
        // An empty handicap is stored as 0. " 5 " gives 5, while "5a" or "1.5" is refused.
        if (number.isEmpty()) {
            *normalized = 0;
            return QString();
        }
        bool ok = false;
        const int handicap = number.toInt(&ok);
        if (!ok)
            return tr("Das Handicap „%1“ ist keine ganze Zahl.").arg(number);
        *normalized = handicap;
        return QString();
    }
    case ColumnCount:
        break;
    }
    return QString();
}

bool TDriverTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Other roles, and columns outside the four driver columns, skip the checks.
    if (role != Qt::EditRole || !index.isValid())
        return QSqlTableModel::setData(index, value, role);
    bool known = false;
    const Column column = columnOf(index.column(), &known);
    if (!known)
        return QSqlTableModel::setData(index, value, role);
    QVariant normalized;
    m_refusal = check(column, value, index.row(), &normalized);
    // Refused is emitted before returning false. The grid binding queues it, so the notice opens
    // after the editor has finished.
    if (!m_refusal.isEmpty()) {
        emit Refused(m_refusal);
        return false;
    }
    // The normalised value is stored, not the typed one: a trimmed short name, or the handicap as
    // an int.
    return QSqlTableModel::setData(index, normalized, role);
}

Qt::ItemFlags TDriverTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSqlTableModel::flags(index);
    bool known = false;
    columnOf(index.column(), &known);
    // Only the four driver columns can be edited in the grid.
    if (!known)
        f &= ~Qt::ItemIsEditable;
    return f;
}

QVariant TDriverTableModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole && index.column() == modelColumn(Handicap))
        return int(Qt::AlignCenter);
    return QSqlTableModel::data(index, role);
}

// A pending short name that is empty stops the whole post before any write. After that PostModel
// writes everything or nothing, and throws DbError on failure.
void TDriverTableModel::post() {
    const int col = modelColumn(ShortName);
    for (int r = 0; r < rowCount(); ++r) {
        if (!isRemoved(r) && isDirty(index(r, col)) &&
            QSqlTableModel::data(index(r, col)).toString().isEmpty())
            throw ValidationError(tr("Der Kurzname (Fahrer) darf nicht leer sein."));
    }
    PostModel(m_db, *this);
}

// Relies on QSqlTableModel showing "!" in the vertical header of a deleted row.
bool TDriverTableModel::isRemoved(int row) const {
    // A row deleted but not yet posted stays in the model, marked "!".
    return headerData(row, Qt::Vertical).toString() == QLatin1String("!");
}
