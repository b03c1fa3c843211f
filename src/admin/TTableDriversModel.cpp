/*
 * Presents the Drivers rows of one race table through QSqlTableModel, and finds each of the grid's
 * eight columns by its field name, so the table may hold other fields in any order. setRaceTable()
 * filters by tour and table ID and drops pending edits. data() shapes laps, group and the inactive
 * check box for display. setData() runs every edit of the three editable columns through check(),
 * so a refused value emits Refused and leaves the row unchanged. Edits wait in the model under
 * OnRowChange, and only post() writes them, through PostModel, when something is dirty.
 */
#include "TTableDriversModel.h"

#include "LapsNumbers.h"
#include "RaceTables.h"
#include "SqlTableModels.h"
#include "TDatabase.h"

#include <QLocale>

namespace {
// Database field names in the order of the Column enum; modelColumn() indexes this array with a
// Column, so entry k must be the field of enum value k.
const char* const columnNames[] = {"ShortName", "Name",     "Car", "Starts",
                                   "Laps",      "Handicap", "Grp", "Inaktiv"};
} // namespace

TTableDriversModel::TTableDriversModel(TDatabase& db, QObject* parent)
    : QSqlTableModel(parent, db.database()), m_db(db), m_orderBy(RaceTables::DriversOrderBy(-1)) {
    setEditStrategy(QSqlTableModel::OnRowChange);
    // Must come before setRaceTable() and retranslate(): fieldIndex(), and so modelColumn(), can
    // only find fields once the table is set.
    setTable(EngineTableName(db, QStringLiteral("Drivers")));
    // Starts on tour 0, table 0; this only sets the filter, nothing is selected yet.
    setRaceTable(0, 0);
    retranslate();
}

void TTableDriversModel::setRaceTable(int32_t tourID, int32_t tabID) {
    // Pending edits belong to rows of the previous table, so they are discarded before the filter
    // moves to another table.
    revertAll();
    m_tourID = tourID;
    m_tabID = tabID;
    // Both IDs are integers put into the filter as numbers, so no quoting is involved.
    setFilter(QStringLiteral("tourid=%1 and tabid=%2").arg(tourID).arg(tabID));
}

int TTableDriversModel::modelColumn(Column column) const {
    // fieldIndex() gives -1 when the table has no such field.
    return fieldIndex(QLatin1String(columnNames[column]));
}

// Linear search over the eight columns. A model column outside them returns false and leaves
// *column untouched; data() and setData() then defer to the base class, and flags() makes the cell
// read-only.
bool TTableDriversModel::columnOf(int modelColumn, Column* column) const {
    for (int c = 0; c < ColumnCount; ++c) {
        if (this->modelColumn(Column(c)) == modelColumn) {
            *column = Column(c);
            return true;
        }
    }
    return false;
}

// Laps are right aligned; the short numeric and code columns are centred; the text columns (short
// name, name, car) stay left.
Qt::Alignment TTableDriversModel::Alignment(Column column) {
    switch (column) {
    case Laps:
        return Qt::AlignRight;
    case Starts:
    case Handicap:
    case Grp:
    case Inaktiv:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Compares the stored value exactly and case-sensitively, and returns the first row that matches.
int TTableDriversModel::rowOf(const QString& shortName) const {
    const int col = modelColumn(ShortName);
    for (int r = 0; r < rowCount(); ++r) {
        if (QSqlTableModel::data(index(r, col)).toString() == shortName)
            return r;
    }
    return -1;
}

void TTableDriversModel::retranslate() {
    // Captions are listed in enum order and placed on each column's model position. A field
    // missing from the table maps to -1 and gets no caption.
    const QString captions[ColumnCount] = {tr("Fahrer"), tr("Name"),   tr("Fahrzeug"),
                                           tr("Starts"), tr("Runden"), tr("Handicap"),
                                           tr("Grp"),    tr("Inaktiv")};
    for (int c = 0; c < ColumnCount; ++c)
        setHeaderData(modelColumn(Column(c)), Qt::Horizontal, captions[c]);
}

QString TTableDriversModel::check(Column column, const QVariant& value,
                                  QVariant* normalized) const {
    // A null value becomes empty text, and every check sees the trimmed text, so " 7 " is accepted
    // as handicap 7.
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    switch (column) {
    case Handicap: {
        // An empty handicap is stored as 0 rather than refused.
        if (text.isEmpty()) {
            *normalized = 0;
            return QString();
        }
        bool ok = false;
        // "-2" passes as -2; "3.5" or "x" fails toInt and is refused with the text quoted.
        const int handicap = text.toInt(&ok);
        if (!ok)
            return tr("Das Handicap „%1“ ist keine ganze Zahl.").arg(text);
        *normalized = handicap;
        return QString();
    }
    case Grp: {
        // No group is empty text, as the grouping writes it.
        if (text.isEmpty()) {
            *normalized = QStringLiteral("");
            return QString();
        }
        // Upper-cased before the range test, so "b" is stored as "B"; "ab" fails on length, and
        // "ä" becomes "Ä", which lies outside A to Z.
        const QString letter = text.toUpper();
        if (letter.size() != 1 || letter.at(0) < QLatin1Char('A') ||
            letter.at(0) > QLatin1Char('Z'))
            return tr("Die Gruppe „%1“ ist kein einzelner Buchstabe von A bis Z.").arg(text);
        *normalized = letter;
        return QString();
    }
    case Inaktiv:
        *normalized = value.toBool();
        return QString();
    default:
        *normalized = value;
        return QString();
    }
}

bool TTableDriversModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Column column;
    // An invalid index or a field outside the eight is left entirely to the base class.
    if (!index.isValid() || !columnOf(index.column(), &column))
        return QSqlTableModel::setData(index, value, role);
    // A check box click arrives as CheckStateRole. It is turned into a bool EditRole edit, so it
    // goes through the same check and storage path as a typed value. Qt::Checked gives true;
    // Unchecked and PartiallyChecked give false.
    if (role == Qt::CheckStateRole) {
        if (column != Inaktiv)
            return false;
        return setData(index, value.toInt() == int(Qt::Checked), Qt::EditRole);
    }
    if (role != Qt::EditRole)
        return QSqlTableModel::setData(index, value, role);
    // Read-only columns are refused before check(), so m_refusal keeps its previous text and no
    // signal is sent.
    if (!isEditable(column))
        return false;
    QVariant normalized;
    // Overwritten on every checked edit: after an accepted edit refusal() is empty again.
    m_refusal = check(column, value, &normalized);
    if (!m_refusal.isEmpty()) {
        emit Refused(m_refusal);
        return false;
    }
    // The normalized value is stored, not the raw one, so "b" lands as "B" and an empty handicap
    // as 0.
    return QSqlTableModel::setData(index, normalized, role);
}

Qt::ItemFlags TTableDriversModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSqlTableModel::flags(index);
    Column column;
    if (!columnOf(index.column(), &column) || !isEditable(column))
        return f & ~Qt::ItemIsEditable;
    if (column == Inaktiv)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TTableDriversModel::data(const QModelIndex& index, int role) const {
    Column column;
    if (!index.isValid() || !columnOf(index.column(), &column))
        return QSqlTableModel::data(index, role);
    switch (role) {
    case Qt::TextAlignmentRole:
        // Every one of the eight columns is also centred vertically.
        return int(Alignment(column) | Qt::AlignVCenter);
    case Qt::DisplayRole: {
        // Reads the stored value, so the display is built from what would be written.
        const QVariant value = QSqlTableModel::data(index, Qt::EditRole);
        if (column == Laps) // "#0.00" in the locale's digits
            return value.isNull() ? QString()
                                  : QLocale().toString(RoundLaps(value.toDouble()), 'f', 2);
        if (column == Inaktiv)
            return QVariant(); // the check box says it
        if (column == Grp)
            return value.toString().trimmed();
        return value;
    }
    case Qt::CheckStateRole:
        if (column == Inaktiv)
            return QSqlTableModel::data(index, Qt::EditRole).toBool() ? Qt::Checked : Qt::Unchecked;
        break;
    default:
        break;
    }
    // Roles not handled above, and Laps, Grp and Inaktiv outside the display role, come from the
    // base class.
    return QSqlTableModel::data(index, role);
}

void TTableDriversModel::post() {
    // With nothing dirty, PostModel is not called at all.
    if (!isDirty())
        return;
    PostModel(m_db, *this);
}
