#pragma once

#include "frame/net/ApiResult.h"
#include "frame/ui/display/PaginationBar.h"
#include "invoicing/Invoice.h"

#include <QPointer>
#include <QWidget>

class EmptyState;
class InvoiceCardList;
class InvoiceFilterButton;
class InvoiceTableView;
class LoadErrorView;

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class RemoteView;

// All the practice's invoices in a white card: the filter, the rows of the
// page, and the pager below. A failed load shows its error and "Réessayer",
// never the empty list; a reply older than the latest request is dropped.
class InvoicesTable : public QWidget
{
    Q_OBJECT

public:
    static constexpr int pageSize = 10;

    explicit InvoicesTable(int pageNumber, QWidget *parent = nullptr);

    int pageNumber() const { return m_pageNumber; }
    const InvoiceFilter &filter() const { return m_filter; }
    bool isLoading() const { return m_loading; }
    InvoiceTableView *table() const { return m_table; }
    InvoiceFilterButton *filterButton() const { return m_filterButton; }
    LoadErrorView *errorView() const { return m_error; }
    EmptyState *emptyState() const { return m_empty; }
    PaginationBar *paginationBar() const { return m_pagination; }
    QWidget *shown() const;
    RemoteView *remoteView() const { return m_remote; }

    QCoro::Task<> load();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPage(const PagedApiResult<InvoiceListItem> &page);

    int m_pageNumber;
    InvoiceFilter m_filter;
    bool m_loading = false;
    bool m_started = false;
    quint64 m_generation = 0;
    InvoiceFilterButton *m_filterButton = nullptr;
    RemoteView *m_remote = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_skeleton = nullptr;
    QScrollArea *m_sideways = nullptr;
    InvoiceTableView *m_table = nullptr;
    LoadErrorView *m_error = nullptr;
    EmptyState *m_empty = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPointer<PaginationBar> m_pagination;
};

// The page of "/invoices": the table in a window from 600 px wide, the card
// list below.
class InvoicesPage : public QWidget
{
    Q_OBJECT

public:
    explicit InvoicesPage(int pageNumber, QWidget *parent = nullptr);

    InvoicesTable *table() const { return m_table; }
    InvoiceCardList *cardList() const { return m_cards; }

    // The page number the route hands along: a number from 1 up, else 1.
    static int pageFrom(const QVariant &value);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void chooseLayout();

    int m_pageNumber;
    QStackedWidget *m_stack = nullptr;
    QPointer<QWidget> m_wide;
    InvoicesTable *m_table = nullptr;
    InvoiceCardList *m_cards = nullptr;
};
