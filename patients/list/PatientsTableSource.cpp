#include "patients/list/PatientsTableSource.h"

#include <algorithm>

PatientsTableSource::PatientsTableSource(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void PatientsTableSource::setRows(QList<PatientRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void PatientsTableSource::sortRows(QList<PatientRow> &rows, int column, Qt::SortOrder order)
{
    const auto key = [column](const PatientRow &r) -> QString {
        switch (column) {
        case LastNameColumn:
            return r.lastName;
        case FirstNameColumn:
            return r.firstName;
        case BirthdayColumn:
            return r.birthday;
        default:
            return {};
        }
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const PatientRow &a, const PatientRow &b) {
        const PatientRow &x = order == Qt::AscendingOrder ? a : b;
        const PatientRow &y = order == Qt::AscendingOrder ? b : a;
        if (column == IdColumn)
            return x.id < y.id;
        return QString::compare(key(x), key(y), Qt::CaseSensitive) < 0;
    });
}

int PatientsTableSource::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PatientsTableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PatientsTableSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const PatientRow &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case IdColumn:
            return QString::number(row.id);
        case LastNameColumn:
            return row.lastName;
        case FirstNameColumn:
            return row.firstName;
        case BirthdayColumn:
            return row.birthday;
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole)
        return index.column() < ActionsColumn ? QStringLiteral("Ouvrir le dossier du patient") : QStringLiteral("Actions");
    return {};
}

QVariant PatientsTableSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case IdColumn:
        return QStringLiteral("Id");
    case LastNameColumn:
        return QStringLiteral("Nom");
    case FirstNameColumn:
        return QStringLiteral("Prénom");
    case BirthdayColumn:
        return QStringLiteral("Date de naissance");
    case ActionsColumn:
        return QStringLiteral("Actions");
    }
    return {};
}
