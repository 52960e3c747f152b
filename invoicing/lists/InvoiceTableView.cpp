/*
 * Shows invoices as a table in which each row ends with a status chip and its action buttons. The
 * constructor fixes the columns and the least width, with or without the patient; filling it
 * replaces all rows and then fixes the height to fit them, so the table never scrolls vertically
 * by itself. The status and the actions are always the last two columns, and the code finds them
 * by counting from the right. A separate function builds the grey placeholder laid out like such
 * rows.
 */
#include "invoicing/lists/InvoiceTableView.h"

#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/Breadcrumb.h"
#include "invoicing/files/InvoiceFileActions.h"
#include "invoicing/lists/PaymentStatusChip.h"
#include "invoicing/payments/AddPaymentDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <memory>

namespace {

// Each cell's inner space on the left, a cell widget's included.
constexpr int cellPadding = 12;

// Returned without a parent: the caller must own it, or hand it to the table through
// setCellWidget.
QWidget *statusCell(PaymentStatus status)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(10, 0, 8, 0);
    layout->addWidget(new PaymentStatusChip(status, cell), 0, Qt::AlignVCenter);
    layout->addStretch();
    return cell;
}

// Wide enough for the longest status to read whole in its chip, whatever the
// font makes of "Partiellement payée".
int statusColumnWidth()
{
    // The least width, kept when every chip is narrower. A cell hint of 150 gives 12 + 150 = 162
    // and leaves 170; a hint of 180 gives 192 and widens the column.
    int widest = 170;
    // Casting the counter to the enum needs the statuses to be numbered from 0 without gaps.
    for (int status = 0; status < enums::count<PaymentStatus>(); ++status) {
        std::unique_ptr<QWidget> cell(statusCell(PaymentStatus(status)));
        // Fonts and style sheets are normally applied when a widget is first shown. This cell
        // never is, so it and its children are polished by hand before they are measured.
        cell->ensurePolished();
        for (QWidget *child : cell->findChildren<QWidget *>())
            child->ensurePolished();
        widest = std::max(widest, cellPadding + cell->sizeHint().width());
    }
    return widest;
}

} // namespace

InvoiceTableView::InvoiceTableView(bool withPatient, QWidget *parent)
    : QTableWidget(parent)
    , m_withPatient(withPatient)
{
    setObjectName(QStringLiteral("invoiceTable"));
    QStringList headings{QStringLiteral("N° Facture"), QStringLiteral("Date")};
    // Gives six columns with the patient and five without.
    if (withPatient)
        headings << QStringLiteral("Patient");
    headings << QStringLiteral("Montant") << QStringLiteral("Statut") << QStringLiteral("Actions");
    // The sections must exist before they get labels, resize modes and widths below.
    setColumnCount(int(headings.size()));
    setHorizontalHeaderLabels(headings);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(false);
    // setRows() makes the table as tall as its rows, so there is nothing to scroll to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(52);
    QHeaderView *header = horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumHeight(46);
    header->setMinimumSectionSize(90);
    // Sets every section, so it must come before the two Fixed ones; placed after them, it would
    // make them stretch again.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(int(headings.size()) - 1, QHeaderView::Fixed);
    header->resizeSection(int(headings.size()) - 1, 140);
    header->setSectionResizeMode(int(headings.size()) - 2, QHeaderView::Fixed);
    const int statusWidth = statusColumnWidth();
    header->resizeSection(int(headings.size()) - 2, statusWidth);
    setStyleSheet(QStringLiteral("QTableWidget { background: white; border: none; }"
                                 "QTableWidget::item { border-bottom: 1px solid %1; padding-left: %2px;"
                                 " color: rgba(0,0,0,222); }"
                                 "QHeaderView::section { background: #F5F7FA; border: none; border-bottom: 1px solid %1;"
                                 " padding-left: %2px; font-weight: 600; color: #424242; }")
                      .arg(theme::divider.name())
                      .arg(cellPadding));
    // As narrow as its columns can be: every stretched one at its least, the
    // status and the actions whole. No wider, or a 900 px window scrolls sideways.
    const int stretched = int(headings.size()) - 2;
    // With the patient, a status column of 170 and no frame: 4 * 90 + 170 + 140 = 670. Without the
    // patient, 3 * 90 gives 580. The 140 repeats the width of the actions column and must change
    // with it.
    setMinimumWidth(stretched * header->minimumSectionSize() + statusWidth + 140 + 2 * frameWidth());
}

// Replaces the whole content, leaving the headings in place. The row count is set before the loop
// because setItem and setCellWidget need an existing row.
void InvoiceTableView::setRows(const QList<InvoiceListItem> &items, std::function<void()> onPaid)
{
    m_items = items;
    clearContents();
    setRowCount(int(items.size()));
    const int statusColumn = columnCount() - 2;
    const int actionsColumn = columnCount() - 1;
    for (int row = 0; row < items.size(); ++row) {
        const InvoiceListItem &item = items[row];
        int column = 0;
        // Fills the next free column, so leaving out the patient leaves no gap: the amount lands
        // in column 3 with it and in column 2 without. The table takes ownership of the item.
        auto text = [&](const QString &value) {
            auto *cell = new QTableWidgetItem(value);
            setItem(row, column++, cell);
        };
        text(QString::number(item.id));
        text(item.dueDate);
        if (m_withPatient)
            text(item.patientFullName);
        text(InvoiceListItem::amountText(item.amount) + QLatin1Char(' ') + MessageCatalogue::currency());

        setCellWidget(row, statusColumn, statusCell(item.paymentStatus));

        auto *actions = new QWidget;
        actions->setObjectName(QStringLiteral("rowActions"));
        auto *actionLayout = new QHBoxLayout(actions);
        actionLayout->setContentsMargins(6, 0, 6, 0);
        actionLayout->setSpacing(2);
        auto *careSheet = new CareSheetMenuButton(item.id, actions);
        // The name is set even when the patient column is hidden, since it starts the name
        // proposed for the saved PDF.
        careSheet->setPatientName(item.patientFullName);
        actionLayout->addWidget(careSheet);
        auto *print = new PrintInvoiceButton(item.id, actions);
        print->setPatientName(item.patientFullName);
        actionLayout->addWidget(print);
        // Only statuses that still offer a payment get this button, so the number of buttons
        // differs between rows.
        if (PayInvoiceButton::offersPayment(item.paymentStatus))
            actionLayout->addWidget(new PayInvoiceButton(item, onPaid, actions));
        actionLayout->addStretch();
        setCellWidget(row, actionsColumn, actions);
    }
    // Comes last because the height depends on the new row count.
    setFixedHeight(fittedHeight());
}

// The container of a row's buttons, as placed by setRows(); null when there is no such row.
QWidget *InvoiceTableView::actionsOf(int row) const
{
    return cellWidget(row, columnCount() - 1);
}

// Uses the configured sizes and not the laid-out ones, so it is right before the table is shown.
// Three rows give 46 + 3 * 52 + 2 = 204, and an empty table 48.
int InvoiceTableView::fittedHeight() const
{
    return horizontalHeader()->minimumHeight() + rowCount() * verticalHeader()->defaultSectionSize() + 2;
}

// Five rows of four text bars, a taller one where the status goes and three small ones for the
// actions. The box belongs to `parent`, or to the caller when that is null.
QWidget *invoiceTableSkeleton(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("invoiceSkeleton"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(18);
    for (int i = 0; i < 5; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(24);
        for (double w : {80.0, 100.0, 120.0, 80.0})
            row->addWidget(skeletonBox(w, 16, box));
        row->addWidget(skeletonBox(100, 24, box));
        auto *actions = new QHBoxLayout;
        actions->setSpacing(8);
        for (int a = 0; a < 3; ++a)
            actions->addWidget(skeletonBox(30, 24, box));
        row->addLayout(actions);
        // Takes up the spare width, so the bars stay together on the left.
        row->addStretch();
        column->addLayout(row);
    }
    return box;
}
