#pragma once

#include "patients/list/PatientListState.h"

#include <QAbstractTableModel>

// The rows the patients table shows: the page on screen, in the order the
// table hands them over (the back-end's, or that of the sorted column).
class PatientsTableSource : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { IdColumn, LastNameColumn, FirstNameColumn, BirthdayColumn, ActionsColumn, ColumnCount };

    explicit PatientsTableSource(QObject *parent = nullptr);

    void setRows(QList<PatientRow> rows);
    const QList<PatientRow> &rows() const { return m_rows; }
    PatientRow rowAt(int index) const { return m_rows.value(index); }

    // Ids compare as numbers; names and the birth-date text as texts in
    // character code order (so birth dates sort by day first).
    static void sortRows(QList<PatientRow> &rows, int column, Qt::SortOrder order);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<PatientRow> m_rows;
};
