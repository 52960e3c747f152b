/*
 * Shows the current page of the shared list state in a table, with a painted action column and a
 * pagination bar below. Rows go from the state into the source model, either in the state's order
 * through refresh or sorted by a header click. Clicks and keys end in a route to the record, in
 * the row menu, or in the signals pageRequested and archiveRequested, which the owner answers. The
 * state is held by reference, so it has to outlive the table, and the owner calls refresh once the
 * state has changed.
 */
#include "patients/list/PatientsTable.h"

#include "frame/routing/Router.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/PaginationBar.h"
#include "patients/list/PatientRowActionRegistry.h"
#include "patients/list/PatientCellDelegate.h"
#include "patients/list/PatientRowActionsDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The table in a thin rounded border on the page's ground.
class RoundedTableView : public QTableView
{
public:
    explicit RoundedTableView(QWidget *parent) : QTableView(parent)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }

protected:
    bool event(QEvent *event) override
    {
        // The scroll area paints only its frame; the viewport inside is white.
        if (event->type() == QEvent::Paint) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(theme::divider);
            painter.setBrush(Qt::white);
            // The half pixel inset centres the one pixel line on whole pixels, which keeps it
            // sharp and inside the widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            return true;
        }
        return QTableView::event(event);
    }
};

// White sections with a line under them and their title inset by 12 pixels,
// in semi-bold grey.
class PatientsHeader : public QHeaderView
{
public:
    explicit PatientsHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        QFont semiBold = font();
        semiBold.setWeight(QFont::DemiBold);
        setFont(semiBold);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        painter->fillRect(rect, Qt::white);
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), theme::divider);
        const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        // The title leaves 12 pixels on the left, 4 on the right and the bottom line free. With a
        // sort arrow it gives way further: in a section from 0 to 199 the arrow starts at 175 and
        // the title ends at 171.
        QRect area = rect.adjusted(12, 0, -4, -1);
        if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
            // The style's own arrow, where it draws it in a header.
            QStyleOptionHeader arrow;
            arrow.initFrom(this);
            arrow.rect = QRect(rect.right() - 24, rect.top(), 16, rect.height() - 1);
            // Ascending maps to SortDown, the same pairing QHeaderView uses, so that the style
            // draws its usual arrow.
            arrow.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                             : QStyleOptionHeader::SortUp;
            style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
            area.setRight(arrow.rect.left() - 4);
        }
        painter->setPen(QColor(0x42, 0x42, 0x42));
        painter->setFont(font());
        painter->drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine,
                          fontMetrics().elidedText(title, Qt::ElideRight, area.width()));
    }
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        const QSize base = QHeaderView::sectionSizeFromContents(logicalIndex);
        // Makes room for the 12 pixel inset that paintSection gives the title.
        return {base.width() + 12, base.height()};
    }
};

} // namespace

PatientsTable::PatientsTable(PatientListState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("patientsTable"));
    m_source = new PatientsTableSource(this);
    m_view = new RoundedTableView(this);
    m_view->setObjectName(QStringLiteral("patientsTableView"));
    m_view->setModel(m_source);
    // Nothing is ever selected; the view's current index alone tells which row the keyboard acts
    // on.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(false);
    m_view->setMouseTracking(true);
    m_view->setCursor(Qt::PointingHandCursor);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(52);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The custom header replaces the view's default one, so the header pointer is fetched only
    // after this. The model is already set by then: the per-section calls below need its columns
    // to exist.
    m_view->setHorizontalHeader(new PatientsHeader(m_view));
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumHeight(48);
    // Applies to all sections, so it has to come before the fixed widths of the Id and action
    // columns, which it would otherwise overwrite.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(PatientsTableSource::IdColumn, QHeaderView::Fixed);
    header->resizeSection(PatientsTableSource::IdColumn, 90);
    header->setSectionResizeMode(PatientsTableSource::ActionsColumn, QHeaderView::Fixed);
    header->resizeSection(PatientsTableSource::ActionsColumn, 96);
    header->setSortIndicatorShown(false);
    m_view->setItemDelegate(new PatientCellDelegate(m_view));

    // The action column is painted; its one menu is filled when it opens.
    m_actions = new PatientRowActionsDelegate(this);
    m_view->setItemDelegateForColumn(PatientsTableSource::ActionsColumn, m_actions);
    connect(m_actions, &PatientRowActionsDelegate::menuRequested, this,
            [this](const QModelIndex &index, const QPoint &at) { openRowMenuAt(index.row(), at); });
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("rowMenu"));

    connect(header, &QHeaderView::sectionClicked, this, &PatientsTable::onHeaderClicked);
    connect(m_view, &QTableView::clicked, this, &PatientsTable::onCellClicked);
    // The keyboard's spot is drawn in the action column even when the current cell is another one
    // of that row, so updating just the cells that changed would leave it stale. The selection
    // model exists only once setModel has run.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, m_view->viewport(),
            qOverload<>(&QWidget::update));
    m_view->installEventFilter(this);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_view, 1);
    // Comes last because it fills the source and adds the first bar to the layout.
    refresh();
}

void PatientsTable::refresh()
{
    m_source->setItems(m_state.pageItems(m_state.currentPage()));
    const int current = m_state.currentPage();
    const int pages = m_state.totalPages();
    // The bar is built anew from the state's figures. On page 3 of 3 the two flags are true and
    // false: there is a page before, none after.
    auto *bar = new PaginationBar(current, pages, m_state.totalCount(), current > 1, current < pages,
                                  [this](int page) { Q_EMIT pageRequested(page); }, this);
    // Clear of the round plus button in the page's corner.
    bar->setContentsMargins(0, 0, 64, 0);
    if (m_pagination) {
        // The layout hands back the item that held the former bar: ours to delete.
        delete m_layout->replaceWidget(m_pagination, bar);
        // Deferred, because the former bar's own callback emits pageRequested, which can lead back
        // here while that bar is still on the call stack.
        m_pagination->deleteLater();
    } else {
        m_layout->addWidget(bar);
    }
    m_pagination = bar;
}

void PatientsTable::setRowActionsEnabled(bool enabled)
{
    m_actions->setActionsEnabled(enabled);
    // A menu that is already open would still offer its entries, so it is closed; the repaint then
    // shows the dots in their new colour.
    if (!enabled)
        m_menu->close();
    m_view->viewport()->update();
}

bool PatientsTable::rowActionsEnabled() const
{
    return m_actions->actionsEnabled();
}

void PatientsTable::openRowMenu(int row)
{
    // visualRect gives viewport coordinates, hence the viewport's mapToGlobal. A row out of range
    // yields an invalid index here and is turned away by openRowMenuAt.
    const QRect cell = m_view->visualRect(m_source->index(row, PatientsTableSource::ActionsColumn));
    openRowMenuAt(row, m_view->viewport()->mapToGlobal(PatientRowActionsDelegate::spotRect(cell).bottomLeft()));
}

QList<PatientsTable::RowAction> PatientsTable::rowActions() const
{
    // The entries other subsystems added, then the patients' own archive.
    QList<RowAction> entries;
    for (const PatientRowAction &entry : PatientRowActionRegistry::actions()) {
        // Copied out of the registry, so the closure keeps working even if the registry is cleared
        // afterwards.
        const auto run = entry.run;
        // The pointer turns null when the table is destroyed, and the entry then does nothing. The
        // cast is needed because an action receives a non-const widget; building the list changes
        // nothing in the table.
        QPointer<PatientsTable> self(const_cast<PatientsTable *>(this));
        entries.append({entry.name, entry.title, [self, run](const PatientRow &row) {
                            if (self && run)
                                run(self, row);
                        }});
    }
    QPointer<PatientsTable> self(const_cast<PatientsTable *>(this));
    entries.append({QStringLiteral("archiveAction"), MessageCatalogue::archivePatient(), [self](const PatientRow &row) {
                        if (self)
                            Q_EMIT self->archiveRequested(row);
                    }});
    return entries;
}

void PatientsTable::openRowMenuAt(int row, const QPoint &at)
{
    if (!rowActionsEnabled() || row < 0 || row >= m_source->rowCount())
        return;
    // The patient is captured by value when the menu opens. If the rows are sorted or refreshed
    // while it is up, the chosen action still concerns the patient it was opened for, not whoever
    // has moved into that row.
    const PatientRow patient = m_source->rowAt(row);
    // Also deletes the former actions, which the menu owns, and with them their connections to the
    // former patient.
    m_menu->clear();
    for (const RowAction &entry : rowActions()) {
        QAction *action = m_menu->addAction(entry.label);
        action->setObjectName(entry.objectName);
        const auto run = entry.run;
        connect(action, &QAction::triggered, this, [run, patient] { run(patient); });
    }
    // Returns at once; the choice arrives later through triggered.
    m_menu->popup(at);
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
    // m_sorted matters for the very first click: m_sortColumn starts at 0, so without the flag a
    // first click on section 0 would count as a repeat and sort descending.
    m_sortColumn = section;
    m_sorted = true;
    QHeaderView *header = m_view->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(section, m_sortOrder);
    // Every row fetched so far takes part; the page on screen shows its own
    // stretch of the sorted whole.
    QList<PatientListItem> all = m_state.items();
    // Sorts a copy. The state keeps its own order, which is what the next refresh shows again.
    PatientsTableSource::sortItems(all, section, m_sortOrder);
    const int current = m_state.currentPage();
    // If rowsBefore(2) is 20 and page 2 holds 20 items, page 2 shows positions 20 to 39 of the
    // sorted list, so a patient may turn up on another page than before.
    m_source->setItems(all.mid(m_state.rowsBefore(current), m_state.pageItems(current).size()));
}

void PatientsTable::onCellClicked(const QModelIndex &index)
{
    // The view emits clicked for the action column too; there the delegate has already dealt with
    // the click.
    if (!index.isValid() || index.column() >= PatientsTableSource::ActionsColumn)
        return;
    const PatientRow row = m_source->rowAt(index.row());
    goToPath(this, QStringLiteral("/patient/%1/details").arg(row.id));
}

bool PatientsTable::eventFilter(QObject *watched, QEvent *event)
{
    // The focus ring depends on the view having focus, so both changes repaint the viewport. The
    // event itself still goes on to the view.
    if (watched == m_view && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_view->viewport()->update();
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const QModelIndex current = m_view->currentIndex();
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Space and the menu key open the row's menu from any column, while Enter follows the
        // current cell: the menu in the action column, the record elsewhere. Returning true keeps
        // the view from handling the key as well.
        if (current.isValid() && (key == Qt::Key_Space || key == Qt::Key_Menu)) {
            openRowMenu(current.row());
            return true;
        }
        if (current.isValid() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (current.column() >= PatientsTableSource::ActionsColumn)
                openRowMenu(current.row());
            else
                onCellClicked(current);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
