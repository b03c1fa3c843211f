#pragma once

#include <QSqlTableModel>
#include <QString>
#include <cstdint>

class TDatabase;

// The drivers of one race table (`Drivers` rows of a TourID and TabID) as the
// race table dialog shows and edits them. Owned by that dialog; GUI thread,
// on the program's connection.
//
// The grid shows eight columns (GridColumns()): short name, name, car,
// starts and laps read-only; handicap, group and the inactive flag edited in
// place. The rules of the three edited columns live in setData(), so that
// a value the grid cannot stop (a paste, a program) is refused alike:
// - handicap a whole number (empty counts as 0);
// - group one letter A to Z, stored in upper case, or empty (no group);
// - inactive a check box (Qt::CheckStateRole).
// A refused value leaves the row as it was; refusal() says why and Refused()
// tells the window.
//
// One row is edited at a time; its edits wait in the model until they are
// posted by post(): the navigator's Post, the dialog when the grid's current
// row changes and before anything that reads the table. Rows keep their
// place when posted. Another row can be edited only after the pending one
// was posted (or reverted). submit() and revert(), which a grid calls when a
// cell editor closes, leave the edits waiting, so that a row is written as a
// whole. The rows come in the order of the ORDER BY line set
// with setOrderBy(), the sort orders of RaceTables::DriversOrderBy.
class TTableDriversModel : public QSqlTableModel {
    Q_OBJECT
public:
    enum Column { ShortName, Name, Car, Starts, Laps, Handicap, Grp, Inaktiv, ColumnCount };

    explicit TTableDriversModel(TDatabase& db, QObject* parent = nullptr);

    int32_t tourID() const { return m_tourID; }
    int32_t tabID() const { return m_tabID; }
    // Shows the drivers of race table tabID of tournament tourID (drops
    // unposted edits); takes effect at the next select().
    void setRaceTable(int32_t tourID, int32_t tabID);
    // The ORDER BY line ("order by laps desc,handicap,starts,shortname");
    // takes effect at the next select().
    void setOrderBy(const QString& orderBy) { m_orderBy = orderBy; }
    const QString& orderBy() const { return m_orderBy; }

    // The model column that shows `column` (the table has more columns).
    int modelColumn(Column column) const;
    static bool isEditable(Column column) { return column >= Handicap; }
    // How the column's cells are aligned: numbers right, short codes centred.
    static Qt::Alignment Alignment(Column column);
    // The row of the driver `shortName`, -1 when not shown.
    int rowOf(const QString& shortName) const;

    // Writes every pending edit in one transaction; the rows stay where
    // they are. Throws a DbError when the engine refuses (nothing is stored,
    // the rows are read again as the table holds them).
    void post();

    // Why `value` cannot stand in `column`, empty when it can; `normalized`
    // receives the value as it would be stored.
    QString check(Column column, const QVariant& value, QVariant* normalized) const;
    const QString& refusal() const { return m_refusal; }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool submit() override { return true; }
    void revert() override {}

    void retranslate();

signals:
    void Refused(const QString& why);

protected:
    QString orderByClause() const override { return m_orderBy; }

private:
    bool columnOf(int modelColumn, Column* column) const;

    TDatabase& m_db;
    int32_t m_tourID = 0;
    int32_t m_tabID = 0;
    QString m_orderBy;
    QString m_refusal;
};
