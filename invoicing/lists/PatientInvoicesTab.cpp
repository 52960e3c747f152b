/*
 * Fills the billing section of a patient's record: a card with an add button above that patient's
 * invoices, one page at a time. The first show, the pager, a retry, a payment made in a row and
 * the invoice editor's callback all lead to refresh(), which asks for m_pageNumber again and
 * replaces rows and pager with the reply. The tab builds the frame around the table and gives the
 * editor a guarded way to refresh it. It passes an empty onChanged, so a payment made here just
 * reloads the table.
 */
#include "invoicing/lists/PatientInvoicesTab.h"

#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/PaginationBar.h"
#include "frame/ui/display/RemoteView.h"
#include "invoicing/InvoiceUseCases.h"
#include "invoicing/editor/InvoiceEditor.h"
#include "invoicing/lists/InvoiceTableView.h"
#include "patients/record/PatientRecordState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the views without asking for anything; the first request waits for showEvent() or an
// earlier refresh(). Until a reply sets a height, the view keeps the 200 px given at the end.
PatientInvoicesTable::PatientInvoicesTable(int pageNumber, int pageSize, int patientId, std::function<void()> onChanged,
                                           QWidget *parent)
    : QWidget(parent)
    , m_pageNumber(pageNumber)
    , m_pageSize(pageSize)
    , m_patientId(patientId)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("patientInvoicesTable"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tablePage = new QWidget;
    m_tableLayout = new QVBoxLayout(m_tablePage);
    m_tableLayout->setContentsMargins(0, 0, 0, 0);
    m_tableLayout->setSpacing(6);
    auto *sideways = new QScrollArea(m_tablePage);
    sideways->setFrameShape(QFrame::NoFrame);
    sideways->setWidgetResizable(true);
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without the patient column, since all the rows belong to the same patient.
    m_table = new InvoiceTableView(false);
    sideways->setWidget(m_table);
    m_tableLayout->addWidget(sideways);

    m_remote = new RemoteView(m_tablePage,
                              {QStringLiteral("Chargement des factures…"), QStringLiteral("Une erreur s'est produite")},
                              this);
    m_error = m_remote->errorView();
    connect(m_remote, &RemoteView::retryRequested, this, [this] { (void)refresh(); });
    layout->addWidget(m_remote);
    m_remote->setFixedHeight(200);
}

// An empty list has no view of its own here: it counts as loaded, and the page shown is the table
// with its pager.
QWidget *PatientInvoicesTable::shown() const
{
    return m_remote->shownPage();
}

void PatientInvoicesTable::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        (void)refresh();
    }
}

QCoro::Task<> PatientInvoicesTable::refresh()
{
    // Set here as well as in showEvent(), so a refresh asked for before the first show isn't
    // followed by a second request when the table appears.
    m_started = true;
    // A later call raises the number, so an earlier one still waiting finds a mismatch and leaves
    // the view and m_loading to the later.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_remote->showLoading();
    QPointer<PatientInvoicesTable> self(this);
    PagedApiResult<InvoiceListItem> page;
    // Both the message and the mark of failure: it stays empty when the call returns without an
    // exception.
    QString failure;
    try {
        page = co_await serviceLocator().get<GetPatientInvoices>().call(m_patientId, m_pageNumber, m_pageSize);
    } catch (const std::exception &error) {
        failure = errorText(error);
    } catch (...) {
        // Also takes what doesn't derive from std::exception. Uncaught, it would skip the lines
        // below and leave the table in its loading state.
        failure = QStringLiteral("Erreur inconnue");
    }
    // Placed after the handlers, so an outdated failure is dropped just like an outdated reply,
    // and before the first use of a member.
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    if (!failure.isEmpty()) {
        m_remote->showFailed(failure);
        m_remote->setFixedHeight(qMax(220, m_error->sizeHint().height()));
        co_return;
    }
    // Starts the reload of the rows, then tells the owner. The test matters because calling an
    // empty std::function throws.
    m_table->setRows(page.data, [self] {
        if (!self)
            return;
        (void)self->refresh();
        if (self->m_onChanged)
            self->m_onChanged();
    });
    auto *bar = new PaginationBar(page.currentPage, page.totalPages, page.totalCount, page.hasPreviousPage,
                                  page.hasNextPage, [this](int chosen) {
                                      m_pageNumber = chosen;
                                      (void)refresh();
                                  }, m_tablePage);
    if (m_pagination) {
        // The old layout item comes back to the caller and is deleted here; the old pager is a
        // separate object and is destroyed later, from the event loop.
        delete m_tableLayout->replaceWidget(m_pagination, bar);
        m_pagination->deleteLater();
    } else {
        // The pager lies inside the page that RemoteView covers, so it disappears with the rows
        // during a load and needs no hiding of its own.
        m_tableLayout->addWidget(bar);
    }
    m_pagination = bar;
    m_remote->showLoaded();
    // The pager shares this fixed height with the rows, so it is counted in: rows of 400 px and a
    // pager of 40 px give 470 px.
    m_remote->setFixedHeight(m_table->fittedHeight() + bar->sizeHint().height() + 30);
}

// The body has to exist before the base class is constructed, and is needed again afterwards to be
// filled. Passing it to the private constructor as a parameter serves both; the parent is set once
// that has run.
PatientInvoicesTab::PatientInvoicesTab(int pageNumber, int pageSize, PatientSummary patient,
                                       std::function<void()> onClosed, QWidget *parent)
    : PatientInvoicesTab(new QWidget, pageNumber, pageSize, std::move(patient), std::move(onClosed))
{
    setParent(parent);
}

// An empty `onClosed` is replaced before the frame receives it, so closing the section always has
// something to run: by default, the return to the patient's history.
PatientInvoicesTab::PatientInvoicesTab(QWidget *body, int pageNumber, int pageSize, PatientSummary patient,
                                       std::function<void()> onClosed)
    : PatientRecordFrame(Params{{QStringLiteral("Patient"), QStringLiteral("Facturation")}, body, {}, {},
                                onClosed ? std::move(onClosed)
                                         : std::function<void()>([] {
                                               (void)RootStates::get<PatientRecordState>().showHistory();
                                           })})
    , m_patient(std::move(patient))
{
    setObjectName(QStringLiteral("patientInvoicesTab"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto *card = new QWidget(body);
    card->setObjectName(QStringLiteral("patientInvoicesCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#patientInvoicesCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(14, 12, 14, 12);
    cardColumn->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    m_add = new QToolButton(card);
    m_add->setObjectName(QStringLiteral("addInvoiceButton"));
    m_add->setToolTip(QStringLiteral("Créer une facture"));
    m_add->setAccessibleName(m_add->toolTip());
    m_add->setIcon(theme::icon(theme::glyph::add, Qt::white, 22));
    m_add->setIconSize(QSize(22, 22));
    // A side of 36 px with the radius of 18 px below makes the button a circle.
    m_add->setFixedSize(36, 36);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 18px; }"
                                        "QToolButton:hover { background: %2; }")
                             .arg(theme::primary.name(), theme::primaryDark.name()));
    connect(m_add, &QToolButton::clicked, this, &PatientInvoicesTab::openInvoiceEditor);
    heading->addWidget(m_add);
    auto *title = new QLabel(QStringLiteral("Factures du patient"), card);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: rgba(0,0,0,222);"));
    heading->addWidget(title, 1);
    cardColumn->addLayout(heading);
    // The id is read from m_patient, because the parameter `patient` was moved from in the
    // initialiser list.
    m_table = new PatientInvoicesTable(pageNumber, pageSize, m_patient.id, {}, card);
    cardColumn->addWidget(m_table);
    column->addWidget(card);
    column->addStretch();
}

// Shares its name with the free function it calls. The leading `::` is needed, as the member would
// otherwise hide that function. The editor's callback may come after the tab has gone, hence the
// guarded pointer to the table.
void PatientInvoicesTab::openInvoiceEditor()
{
    QPointer<PatientInvoicesTable> table(m_table);
    ::openInvoiceEditor(this, m_patient, [table] {
        if (table)
            (void)table->refresh();
    });
}
