/*
 * Serves a list of patients to the table view as a flat, read-only model. setItems replaces the
 * whole list at once, and data and rowAt read from it by position. sortItems works on the list its
 * caller passes and leaves the model alone, so a caller sorts first and then hands the result to
 * setItems.
 */
#include "patients/list/PatientsTableSource.h"

#include <algorithm>

PatientsTableSource::PatientsTableSource(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void PatientsTableSource::setItems(QList<PatientListItem> items)
{
    // A full reset rather than row changes: the view drops its current index and all earlier
    // indexes become invalid.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

PatientRow PatientsTableSource::rowAt(int index) const
{
    // An index out of range gives a default PatientRow, so callers that need a real patient check
    // the row first.
    return index >= 0 && index < m_items.size() ? PatientRow::fromItem(m_items.at(index)) : PatientRow();
}

void PatientsTableSource::sortItems(QList<PatientListItem> &items, int column, Qt::SortOrder order)
{
    // Each key is made once, not at every comparison.
    QList<std::pair<QString, PatientListItem>> keyed;
    keyed.reserve(items.size());
    for (const PatientListItem &item : items) {
        const PatientRow row = PatientRow::fromItem(item);
        QString key;
        switch (column) {
        case LastNameColumn:
            key = row.lastName;
            break;
        case FirstNameColumn:
            key = row.firstName;
            break;
        case BirthdayColumn:
            key = row.birthday;
            break;
        // The Id column needs no text key, as it is compared by number below. Any other column
        // leaves all keys empty, hence equal, and the order unchanged.
        default:
            break;
        }
        keyed.append({key, item});
    }
    // Descending swaps the operands instead of negating the result: the comparison stays strict,
    // as the sort requires, and equal rows keep their former order in both directions.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        const auto &x = order == Qt::AscendingOrder ? a : b;
        const auto &y = order == Qt::AscendingOrder ? b : a;
        // Compared as numbers, 2 comes before 10; as text, "10" would come first.
        if (column == IdColumn)
            return x.second.id < y.second.id;
        return QString::compare(x.first, y.first, Qt::CaseSensitive) < 0;
    });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        items[i] = std::move(keyed[i].second);
}

int PatientsTableSource::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

int PatientsTableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PatientsTableSource::data(const QModelIndex &index, int role) const
{
    // Also covers a row past the end of the current list.
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const PatientListItem &item = m_items.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case IdColumn:
            return QString::number(item.id);
        case LastNameColumn:
            return item.lastName;
        case FirstNameColumn:
            return item.firstName;
        case BirthdayColumn:
            return PatientRow::fromItem(item).birthday;
        default:
            return {};
        }
    }
    // The painted "⋮" is read as the actions of its row.
    if (role == Qt::AccessibleTextRole && index.column() == ActionsColumn)
        return (QStringLiteral("Actions") + QLatin1Char(' ') + item.lastName + QLatin1Char(' ') + item.firstName).trimmed();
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
