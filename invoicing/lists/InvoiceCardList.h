#pragma once

#include "invoicing/Invoice.h"

#include <QWidget>

class InfiniteList;
class QToolButton;

// One invoice of the narrow invoices page: patient, due date, amount, status
// and a menu of its documents. It offers no payment.
class InvoiceCard : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceCard(InvoiceListItem item, QWidget *parent = nullptr);

    const InvoiceListItem &item() const { return m_item; }
    QToolButton *menuButton() const { return m_menu; }
    // Runs a menu entry by its key: "cnops", "cnss" or "invoice".
    void choose(const QString &key);

private:
    InvoiceListItem m_item;
    QToolButton *m_menu = nullptr;
};

// The practice's invoices as cards, 100 at a time, without filter.
class InvoiceCardList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int batchSize = 100;

    explicit InvoiceCardList(QWidget *parent = nullptr);

    InfiniteList *list() const { return m_list; }
    QList<InvoiceCard *> cards() const;

private:
    InvoiceFilter m_filter;
    InfiniteList *m_list = nullptr;
};
