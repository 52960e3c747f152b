/*
 * Shows the practice's invoices page by page, and picks between a table and a card list by the
 * width of the window. In the table, the first show, the filter, the pager, a retry and a payment
 * made in a row all lead to load(), which reads m_pageNumber and m_filter, so these are set before
 * it is called. The reply goes to showPage(), which puts up the rows, the empty view or the error.
 * Each layout is built when first needed and then kept, so a change of width loses neither filter
 * nor page.
 */
#include "invoicing/lists/InvoicesPage.h"

#include "frame/services/ServiceLocator.h"
#include "frame/shell/PageFrame.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/EmptyState.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/PaginationBar.h"
#include "frame/ui/display/RemoteView.h"
#include "invoicing/InvoiceUseCases.h"
#include "invoicing/lists/InvoiceCardList.h"
#include "invoicing/lists/InvoiceFilter.h"
#include "invoicing/lists/InvoiceTableView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

InvoicesTable::InvoicesTable(int pageNumber, QWidget *parent)
    : QWidget(parent)
    , m_pageNumber(pageNumber)
{
    setObjectName(QStringLiteral("invoicesTable"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);

    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("invoicesCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#invoicesCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 12, 0, 8);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(18, 0, 14, 0);
    auto *title = new QLabel(QStringLiteral("Liste des factures"), card);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: rgba(0,0,0,222);"));
    heading->addWidget(title, 1);
    // A new filter starts again at page 1, since the old page may not exist in the new result:
    // from page 7, a filter that leaves 12 invoices has just 2 pages of 10.
    m_filterButton = new InvoiceFilterButton([this](const InvoiceFilter &filter) {
        m_filter = filter;
        m_pageNumber = 1;
        (void)load();
    }, card);
    heading->addWidget(m_filterButton);
    column->addLayout(heading);

    // Once loaded, the rows or the empty list; until then the rows' skeleton,
    // and a failure in their place.
    m_stack = new QStackedWidget;
    // Wider than the card when it must be: the rows scroll sideways.
    m_sideways = new QScrollArea(m_stack);
    m_sideways->setObjectName(QStringLiteral("invoicesSideways"));
    m_sideways->setFrameShape(QFrame::NoFrame);
    m_sideways->setWidgetResizable(true);
    // No vertical bar is needed, because showPage() makes the view as tall as its rows.
    m_sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table = new InvoiceTableView(true);
    m_sideways->setWidget(m_table);
    m_stack->addWidget(m_sideways);
    m_empty = new EmptyState(QStringLiteral("Vous n'avez pas encore de factures."), QString(), m_stack);
    m_stack->addWidget(m_empty);
    m_remote = new RemoteView(m_stack,
                              {QStringLiteral("Chargement des factures…"), QStringLiteral("Impossible de charger les factures")},
                              card);
    m_skeleton = invoiceTableSkeleton(m_remote);
    m_remote->setPendingView(m_skeleton);
    m_error = m_remote->errorView();
    connect(m_remote, &RemoteView::retryRequested, this, [this] { (void)load(); });
    column->addWidget(m_remote);
    m_layout->addWidget(card);
    // Takes the spare height, so the card stays at the top. showPage() inserts the pager at index
    // 1, between the card and this stretch.
    m_layout->addStretch();
}

// Looks through the nesting: before a load succeeds it is the page RemoteView displays, afterwards
// the current page of m_stack, with the table given in place of the scroll area around it.
QWidget *InvoicesTable::shown() const
{
    QWidget *current = m_remote->isLoaded() ? m_stack->currentWidget() : m_remote->shownPage();
    return current == m_sideways ? m_table : current;
}

// Qt sends this at every show, for instance when the window is widened again; m_started keeps the
// automatic load to the first one.
void InvoicesTable::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        (void)load();
    }
}

QCoro::Task<> InvoicesTable::load()
{
    // Marks this request as the latest. If request 4 is waiting when a filter starts request 5,
    // the reply to 4 finds m_generation at 5 and returns without touching m_loading, which now
    // belongs to 5.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_remote->showLoading();
    m_remote->setFixedHeight(m_skeleton->sizeHint().height());
    // The bar counts the invoices of the former filter or page: it waits
    // with the rows, and a new one comes with the reply.
    if (m_pagination)
        m_pagination->hide();
    // The widget can be destroyed while the coroutine waits; this pointer then turns null, where
    // `this` would dangle.
    QPointer<InvoicesTable> self(this);
    const int page = m_pageNumber;
    const InvoiceFilter filter = m_filter;
    PagedApiResult<InvoiceListItem> result;
    try {
        result = co_await serviceLocator().get<GetInvoices>().call(page, pageSize, filter);
    } catch (const std::exception &error) {
        // An exception becomes a failed result, so showPage() handles it just like a refusal by
        // the server.
        result = PagedApiResult<InvoiceListItem>::fromError(errorText(error));
    }
    // The pointer is tested first, because m_generation is itself a member and can't be read once
    // the widget is gone.
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    showPage(result);
}

void InvoicesTable::showPage(const PagedApiResult<InvoiceListItem> &page)
{
    if (!page.succeeded) {
        // value(0) gives an empty string when there are no messages, which leads to the general
        // sentence below.
        const QString message = page.messages.value(0);
        m_remote->showFailed(message.isEmpty() ? QStringLiteral("Le serveur n'a pas pu donner la liste des factures.")
                                               : message);
        // Measured after showFailed() has been given the message, with 240 px as the least. The
        // return leaves the former pager hidden, as load() set it.
        m_remote->setFixedHeight(qMax(240, m_error->sizeHint().height()));
        return;
    }
    if (page.data.isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        m_remote->showLoaded();
        m_remote->setFixedHeight(320);
    } else {
        // The rows hold this callback, and a payment may end after the table is gone. If it is
        // still there, the same page and filter are loaded again.
        QPointer<InvoicesTable> self(this);
        m_table->setRows(page.data, [self] {
            if (self)
                (void)self->load();
        });
        // The page is chosen before showLoaded() reveals the stack, so the view left by the
        // previous load doesn't come up first.
        m_stack->setCurrentWidget(m_sideways);
        m_remote->showLoaded();
        m_remote->setFixedHeight(m_table->fittedHeight() + 18);
    }
    // The pager is rebuilt from the reply's own counts, for an empty list as well. Choosing a page
    // stores the number before load() reads it.
    auto *bar = new PaginationBar(page.currentPage, page.totalPages, page.totalCount, page.hasPreviousPage,
                                  page.hasNextPage, [this](int chosen) {
                                      m_pageNumber = chosen;
                                      (void)load();
                                  }, this);
    if (m_pagination) {
        // replaceWidget() hands back the old layout item, which the caller must delete. It doesn't
        // delete the old pager itself; that goes once control is back in the event loop.
        delete m_layout->replaceWidget(m_pagination, bar);
        m_pagination->deleteLater();
    } else {
        m_layout->insertWidget(1, bar);
    }
    m_pagination = bar;
}

// QVariant converts text too, so "3" gives 3, while "abc", 0, -2 and a missing value give 1.
int InvoicesPage::pageFrom(const QVariant &value)
{
    if (!value.isValid())
        return 1;
    bool ok = false;
    const int page = value.toInt(&ok);
    return ok && page >= 1 ? page : 1;
}

InvoicesPage::InvoicesPage(int pageNumber, QWidget *parent)
    : QWidget(parent)
    , m_pageNumber(pageNumber)
{
    setObjectName(QStringLiteral("invoicesPage"));
    m_stack = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

void InvoicesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    chooseLayout();
}

void InvoicesPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseLayout();
}

// Runs at every show and resize, so it creates a layout once and otherwise just switches. The
// whole window is measured, not this widget: a window of 600 px gets the table, one of 599 px the
// cards. A table that was never needed is never built and so never asks for invoices.
void InvoicesPage::chooseLayout()
{
    QWidget *win = window();
    const int width = win ? win->width() : this->width();
    const bool wide = width >= 600;
    if (wide) {
        if (!m_wide) {
            auto *body = new QScrollArea;
            body->setObjectName(QStringLiteral("invoicesScroll"));
            body->setWidgetResizable(true);
            body->setFrameShape(QFrame::NoFrame);
            auto *content = new QWidget;
            content->setObjectName(QStringLiteral("invoicesContent"));
            content->setStyleSheet(QStringLiteral("#invoicesContent { background: %1; }").arg(theme::pageBackground.name()));
            auto *column = new QVBoxLayout(content);
            column->setContentsMargins(24, 20, 24, 24);
            m_table = new InvoicesTable(m_pageNumber, content);
            column->addWidget(m_table);
            body->setWidget(content);
            m_wide = new PageFrame(MessageCatalogue::manageInvoices(), body);
            m_stack->addWidget(m_wide);
        }
        m_stack->setCurrentWidget(m_wide);
    } else {
        if (!m_cards) {
            m_cards = new InvoiceCardList;
            m_stack->addWidget(m_cards);
        }
        m_stack->setCurrentWidget(m_cards);
    }
}
