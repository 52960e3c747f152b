#pragma once

#include "invoicing/Invoice.h"

#include <QTableWidget>

#include <functional>

// The rows of an invoice table: number, date, (patient,) amount, status chip
// and the actions of a row: care sheet, invoice file and payment.
class InvoiceTableView : public QTableWidget
{
    Q_OBJECT

public:
    InvoiceTableView(bool withPatient, QWidget *parent = nullptr);

    // `onPaid` runs after each payment attempt made from a row.
    void setRows(const QList<InvoiceListItem> &items, std::function<void()> onPaid);
    const QList<InvoiceListItem> &items() const { return m_items; }
    QWidget *actionsOf(int row) const;

    // The table's own height for its rows, so that the page scrolls, not the table.
    int fittedHeight() const;

private:
    bool m_withPatient;
    QList<InvoiceListItem> m_items;
};

// Five grey rows in the shape of the table while a page loads.
QWidget *invoiceTableSkeleton(QWidget *parent = nullptr);
