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

    // Each cell's text is made as the view asks for it.
    void setItems(QList<PatientListItem> items);
    const QList<PatientListItem> &items() const { return m_items; }
    PatientRow rowAt(int index) const;

    // Ids compare as numbers; names and the birth-date text as texts in
    // character code order (so birth dates sort by day first).
    static void sortItems(QList<PatientListItem> &items, int column, Qt::SortOrder order);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<PatientListItem> m_items;
};
