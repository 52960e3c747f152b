#pragma once

#include "frame/ui/display/PaginationBar.h"
#include "patients/list/PatientsTableSource.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class PatientRowActionsDelegate;
class QMenu;
class QTableView;
class QVBoxLayout;

// The wide body of the patients page: the page of patients on screen, its
// columns sortable, a menu per row, and the pagination bar below.
class PatientsTable : public QWidget
{
    Q_OBJECT

public:
    // One entry of a row's menu.
    struct RowAction
    {
        QString objectName;
        QString label;
        std::function<void(const PatientRow &)> run;
    };

    explicit PatientsTable(PatientListState &state, QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    PatientsTableSource *source() const { return m_source; }
    PaginationBar *paginationBar() const { return m_pagination; }

    // Shows the holder's current page, in the back-end's order, and rebuilds
    // the pagination bar. The header keeps its sort mark.
    void refresh();

    // The entries every row's menu offers, in order: those other subsystems
    // added to the registry, then "Archiver le patient".
    QList<RowAction> rowActions() const;
    // While an action of a row is under way, no row opens its menu.
    void setRowActionsEnabled(bool enabled);
    bool rowActionsEnabled() const;
    // Opens the menu of a row under its action spot; the one menu is filled
    // anew for that row each time.
    void openRowMenu(int row);
    QMenu *rowMenu() const { return m_menu; }

Q_SIGNALS:
    void pageRequested(int page);
    void archiveRequested(PatientRow row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openRowMenuAt(int row, const QPoint &at);
    void onHeaderClicked(int section);
    void onCellClicked(const QModelIndex &index);

    PatientListState &m_state;
    PatientsTableSource *m_source = nullptr;
    QTableView *m_view = nullptr;
    PatientRowActionsDelegate *m_actions = nullptr;
    QMenu *m_menu = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPointer<PaginationBar> m_pagination;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sorted = false;
};
