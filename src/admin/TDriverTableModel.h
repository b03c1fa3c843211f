#pragma once

#include <QLocale>
#include <QSqlTableModel>
#include <QString>
#include <cstdint>

class TDatabase;

// The editable rows of a driver list: the global list (`NameList`) or the
// drivers of one tournament (`TDrivers` of a TourID). Owned by the window
// that shows the grid (or by an import, for its own batch); GUI thread, on
// the program's connection.
//
// Edits stay in the model until post() writes them all in one transaction
// (manual submit), so a grid can be cancelled as a whole. The rules for the
// four columns an operator edits live in setData(), so that the grid and the
// CSV import refuse the same values with the same words:
// - short name: required, at most 12 characters, not used by another row of
//   the list (surrounding blanks are dropped); a tournament's driver who is
//   already in its race tables keeps the stored one (the results are found
//   by it);
// - name at most 30 characters, car at most 20;
// - handicap a whole number (empty counts as 0).
// A refused value leaves the row as it was; refusal() says why and Refused()
// tells the window.
class TDriverTableModel : public QSqlTableModel {
    Q_OBJECT
public:
    enum Column { ShortName, Name, Car, Handicap, ColumnCount };
    static constexpr int ShortNameMax = 12;
    static constexpr int NameMax = 30;
    static constexpr int CarMax = 20;

    // tourID 0: the global list; else that tournament's drivers, with the
    // new rows preset as a tournament's new driver (counters 0, active).
    TDriverTableModel(TDatabase& db, int32_t tourID, QObject* parent = nullptr);

    int32_t tourID() const { return m_tourID; }
    // Shows the drivers of another tournament (drops unposted edits).
    void setTourID(int32_t tourID);
    // Orders the rows ascending by one of the four columns (descending for
    // the handicap when `descending`), then by short name; texts compare as
    // a reader of `language` expects ("Ärger" near "Anger", "Łukasz" near
    // "Lukas"), not by code. Takes effect at the next select().
    void sortBy(Column column, bool descending = false,
                const QLocale& language = QLocale(QLocale::German, QLocale::Germany));
    // The model column that shows `column` (the table has more columns).
    int modelColumn(Column column) const;

    // Writes every pending edit in one transaction and reads the rows again.
    // Throws a ValidationError for a row still without a short name (the
    // edits stay pending), a DbError when the engine refuses (nothing is
    // stored and the rows are read again as the table holds them).
    void post();

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    const QString& refusal() const { return m_refusal; }

    // Why `value` cannot stand in `column` of `row` (-1: a new row), empty
    // when it can; `normalized` receives the value as it would be stored.
    QString check(Column column, const QVariant& value, int row, QVariant* normalized) const;
    // The same rules for one value alone, without looking at other rows
    // (the CSV import checks short names against the list as a set).
    static QString CheckValue(Column column, const QVariant& value, QVariant* normalized);

    void retranslate();

signals:
    void Refused(const QString& why);

protected:
    // With an order set: the rows in the order sortBy() describes, the
    // collated order handed to the engine as the rank of each short name.
    QString selectStatement() const override;

private:
    void presetNewRow(int row, QSqlRecord& record);
    bool isRemoved(int row) const;
    Column columnOf(int modelColumn, bool* known) const;

    TDatabase& m_db;
    int32_t m_tourID;
    QString m_refusal;
    int m_sortColumn = -1;
    bool m_descending = false;
    QLocale m_language;
};
