#pragma once

#include "frame/ui/display/PaginationBar.h"
#include "patients/list/PatientsTableSource.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QTableView;
class QVBoxLayout;


// The wide body of the patients page: the page of patients on screen, its
// columns sortable, a menu per row, and the pagination bar below.
class PatientsTable : public QWidget
{
    Q_OBJECT

public:
    explicit PatientsTable(PatientListState &state, QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    PatientsTableSource *source() const { return m_source; }
    PaginationBar *paginationBar() const { return m_pagination; }

    // Shows the holder's current page and rebuilds the pagination bar.
    void refresh();

Q_SIGNALS:
    void pageRequested(int page);
    void archiveRequested(PatientRow row);

private:
    void makeRowMenus();
    void onHeaderClicked(int section);
    void onCellClicked(const QModelIndex &index);

    PatientListState &m_state;
    PatientsTableSource *m_source = nullptr;
    QTableView *m_view = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPointer<PaginationBar> m_pagination;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sorted = false;
};
