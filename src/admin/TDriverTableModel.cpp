#include "TDriverTableModel.h"

#include "DriverCsv.h"
#include "SqlTableModels.h"
#include "TDatabase.h"
#include "ValidationError.h"

#include <QSqlRecord>

namespace {
const char* const columnNames[] = {"ShortName", "Name", "Car", "Handicap"};
} // namespace

TDriverTableModel::TDriverTableModel(TDatabase& db, int32_t tourID, QObject* parent)
    : QSqlTableModel(parent, db.database()), m_db(db), m_tourID(tourID) {
    setEditStrategy(QSqlTableModel::OnManualSubmit);
    setTable(EngineTableName(db, m_tourID == 0 ? QStringLiteral("NameList")
                                               : QStringLiteral("TDrivers")));
    if (m_tourID != 0)
        setFilter(QStringLiteral("tourid=%1").arg(m_tourID));
    connect(this, &QSqlTableModel::primeInsert, this, &TDriverTableModel::presetNewRow);
    retranslate();
}

void TDriverTableModel::setTourID(int32_t tourID) {
    revertAll();
    m_tourID = tourID;
    setFilter(QStringLiteral("tourid=%1").arg(m_tourID));
}

int TDriverTableModel::modelColumn(Column column) const {
    return fieldIndex(QLatin1String(columnNames[column]));
}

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

void TDriverTableModel::sortBy(Column column, bool descending) {
    setSort(modelColumn(column), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TDriverTableModel::retranslate() {
    setHeaderData(modelColumn(ShortName), Qt::Horizontal, tr("Fahrer"));
    setHeaderData(modelColumn(Name), Qt::Horizontal, tr("Name"));
    setHeaderData(modelColumn(Car), Qt::Horizontal, tr("Fahrzeug"));
    setHeaderData(modelColumn(Handicap), Qt::Horizontal, tr("Handicap"));
}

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
    const QString why = CheckValue(column, value, normalized);
    if (!why.isEmpty() || column != ShortName)
        return why;
    // Names differing only in case are one driver, as in the CSV import.
    const QString name = normalized->toString();
    const QString key = DriverCsv::ShortNameKey(name);
    const int col = modelColumn(ShortName);
    for (int r = 0; r < rowCount(); ++r) {
        if (r != row && !isRemoved(r) &&
            DriverCsv::ShortNameKey(QSqlTableModel::data(index(r, col)).toString()) == key)
            return tr("Der Kurzname „%1“ ist schon vergeben.").arg(name);
    }
    return QString();
}

QString TDriverTableModel::CheckValue(Column column, const QVariant& value, QVariant* normalized) {
    const QString text = value.isNull() ? QString() : value.toString();
    switch (column) {
    case ShortName: {
        const QString name = text.trimmed();
        if (name.isEmpty())
            return tr("Der Kurzname (Fahrer) darf nicht leer sein.");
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
    if (role != Qt::EditRole || !index.isValid())
        return QSqlTableModel::setData(index, value, role);
    bool known = false;
    const Column column = columnOf(index.column(), &known);
    if (!known)
        return QSqlTableModel::setData(index, value, role);
    QVariant normalized;
    m_refusal = check(column, value, index.row(), &normalized);
    if (!m_refusal.isEmpty()) {
        emit Refused(m_refusal);
        return false;
    }
    return QSqlTableModel::setData(index, normalized, role);
}

Qt::ItemFlags TDriverTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSqlTableModel::flags(index);
    bool known = false;
    columnOf(index.column(), &known);
    if (!known)
        f &= ~Qt::ItemIsEditable;
    return f;
}

QVariant TDriverTableModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole && index.column() == modelColumn(Handicap))
        return int(Qt::AlignCenter);
    return QSqlTableModel::data(index, role);
}

void TDriverTableModel::post() {
    const int col = modelColumn(ShortName);
    for (int r = 0; r < rowCount(); ++r) {
        if (!isRemoved(r) && isDirty(index(r, col)) &&
            QSqlTableModel::data(index(r, col)).toString().isEmpty())
            throw ValidationError(tr("Der Kurzname (Fahrer) darf nicht leer sein."));
    }
    PostModel(m_db, *this);
}

bool TDriverTableModel::isRemoved(int row) const {
    // A row deleted but not yet posted stays in the model, marked "!".
    return headerData(row, Qt::Vertical).toString() == QLatin1String("!");
}
