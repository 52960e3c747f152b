#include "patients/list/PatientsTable.h"

#include "frame/routing/Router.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/PaginationBar.h"
#include "patients/list/PatientRowActionRegistry.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

PatientsTable::PatientsTable(PatientListState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("patientsTable"));
    m_source = new PatientsTableSource(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("patientsTableView"));
    m_view->setModel(m_source);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(false);
    m_view->setMouseTracking(true);
    m_view->setCursor(Qt::PointingHandCursor);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(52);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumHeight(48);
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(PatientsTableSource::IdColumn, QHeaderView::Fixed);
    header->resizeSection(PatientsTableSource::IdColumn, 90);
    header->setSectionResizeMode(PatientsTableSource::ActionsColumn, QHeaderView::Fixed);
    header->resizeSection(PatientsTableSource::ActionsColumn, 96);
    header->setSortIndicatorShown(false);
    m_view->setStyleSheet(QStringLiteral(
        "QTableView { background: white; border: 1px solid %1; border-radius: 8px; }"
        "QTableView::item { border-bottom: 1px solid %1; padding-left: 12px; color: rgba(0,0,0,222); }"
        "QTableView::item:hover { background: #F5F9FD; }"
        "QHeaderView::section { background: white; border: none; border-bottom: 1px solid %1;"
        " padding-left: 12px; font-weight: 600; color: #424242; }")
                              .arg(theme::divider.name()));

    connect(header, &QHeaderView::sectionClicked, this, &PatientsTable::onHeaderClicked);
    connect(m_view, &QTableView::clicked, this, &PatientsTable::onCellClicked);
    connect(m_source, &QAbstractItemModel::modelReset, this, &PatientsTable::makeRowMenus);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_view, 1);
    refresh();
}

void PatientsTable::refresh()
{
    m_source->setRows(m_state.pageRows(m_state.currentPage()));
    const int current = m_state.currentPage();
    const int pages = m_state.totalPages();
    auto *bar = new PaginationBar(current, pages, m_state.totalCount(), current > 1, current < pages,
                                  [this](int page) { Q_EMIT pageRequested(page); }, this);
    // Clear of the round plus button in the page's corner.
    bar->setContentsMargins(0, 0, 64, 0);
    if (m_pagination) {
        m_layout->replaceWidget(m_pagination, bar);
        m_pagination->deleteLater();
    } else {
        m_layout->addWidget(bar);
    }
    m_pagination = bar;
}

void PatientsTable::makeRowMenus()
{
    for (int i = 0; i < m_source->rowCount(); ++i) {
        const PatientRow row = m_source->rowAt(i);
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("rowMenuButton"));
        button->setText(QStringLiteral("⋮"));
        button->setToolTip(QStringLiteral("Actions"));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setStyleSheet(QStringLiteral("QToolButton { font-size: 20px; font-weight: bold; color: #616161;"
                                             " border: none; padding: 2px 10px; border-radius: 16px; }"
                                             "QToolButton:hover { background: #EEEEEE; }"
                                             "QToolButton::menu-indicator { image: none; }"));
        auto *menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("rowMenu"));
        for (const PatientRowAction &entry : PatientRowActionRegistry::actions()) {
            QAction *action = menu->addAction(entry.title);
            action->setObjectName(entry.name);
            const auto run = entry.run;
            connect(action, &QAction::triggered, this, [this, run, row] {
                if (run)
                    run(this, row);
            });
        }
        QAction *archive = menu->addAction(MessageCatalogue::archivePatient());
        archive->setObjectName(QStringLiteral("archiveAction"));
        connect(archive, &QAction::triggered, this, [this, row] { Q_EMIT archiveRequested(row); });
        button->setMenu(menu);
        auto *cell = new QWidget;
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(8, 0, 8, 0);
        cellLayout->addWidget(button);
        cellLayout->addStretch();
        m_view->setIndexWidget(m_source->index(i, PatientsTableSource::ActionsColumn), cell);
    }
}

void PatientsTable::onHeaderClicked(int section)
{
    if (section >= PatientsTableSource::ActionsColumn)
        return;
    // The usual toggle: a new column sorts ascending, the same one flips.
    if (m_sorted && section == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    m_sortColumn = section;
    m_sorted = true;
    QHeaderView *header = m_view->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(section, m_sortOrder);
    m_source->sort(section, m_sortOrder);
}

void PatientsTable::onCellClicked(const QModelIndex &index)
{
    if (!index.isValid() || index.column() >= PatientsTableSource::ActionsColumn)
        return;
    const PatientRow row = m_source->rowAt(index.row());
    goToPath(this, QStringLiteral("/patient/%1/details").arg(row.id));
}
