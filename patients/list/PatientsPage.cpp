#include "patients/list/PatientsPage.h"

#include "frame/core/Enums.h"
#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/EmptyState.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/PaginationBar.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "patients/list/PatientInfiniteList.h"
#include "patients/list/PatientsTable.h"

#include <QPainter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The round plus button in the corner of the page: a new patient.
class CreatePatientButton : public QToolButton
{
public:
    explicit CreatePatientButton(QWidget *parent = nullptr)
        : QToolButton(parent)
    {
        setObjectName(QStringLiteral("createPatientButton"));
        setToolTip(QStringLiteral("Créer un patient"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(56, 56);
        connect(this, &QToolButton::clicked, this, [this] { goToPath(this, QStringLiteral("/patients/creer")); });
    }

    QSize sizeHint() const override { return {56, 56}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawEllipse(QRectF(2, 4, 52, 52));
        p.setBrush(underMouse() ? theme::primary.darker(115) : theme::primary);
        p.drawEllipse(QRectF(2, 1, 52, 52));
        QPen pen(Qt::white, 3);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QPointF c(28, 27);
        p.drawLine(c + QPointF(-9, 0), c + QPointF(9, 0));
        p.drawLine(c + QPointF(0, -9), c + QPointF(0, 9));
    }
};

} // namespace

PatientsPage::PatientsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patientsPage"));
    m_layout = new QStackedLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

PatientsPage::~PatientsPage() = default;

void PatientsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    chooseLayout();
}

void PatientsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseLayout();
}

void PatientsPage::chooseLayout()
{
    if (!isVisible())
        return;
    const bool wide = window()->width() >= theme::wideLayoutWidth;
    if (wide) {
        if (!m_wide)
            makeWide();
        m_layout->setCurrentWidget(m_wide);
    } else {
        if (!m_narrow)
            makeNarrow();
        m_layout->setCurrentWidget(m_narrow);
    }
    m_wideShown = wide;
    if (wide && !m_wideStarted) {
        m_wideStarted = true;
        load(1, false);
    }
}

PageFrame *PatientsPage::makeFrame(QWidget *body)
{
    auto *frame = new PageFrame(MessageCatalogue::patientList(), body, this);
    frame->setFloatingAction(new CreatePatientButton);
    m_layout->addWidget(frame);
    return frame;
}

void PatientsPage::makeWide()
{
    // Once loaded, the table or the empty practice; until then, and when the
    // first page failed, what the back-end is doing in their place.
    m_wideBody = new QStackedWidget;
    m_wideBody->setObjectName(QStringLiteral("patientsWideBody"));

    auto *tableHolder = new QWidget;
    auto *tableLayout = new QVBoxLayout(tableHolder);
    tableLayout->setContentsMargins(24, 16, 24, 8);
    m_table = new PatientsTable(m_state, tableHolder);
    tableLayout->addWidget(m_table);
    connect(m_table, &PatientsTable::pageRequested, this, [this](int page) { goToPage(page); });
    connect(m_table, &PatientsTable::archiveRequested, this, [this](PatientRow row) { archive(row); });
    m_wideBody->addWidget(tableHolder);

    m_empty = new EmptyState(MessageCatalogue::noPatientYet(), QStringLiteral("/patients/creer"));
    m_wideBody->addWidget(m_empty);

    m_remote = new RemoteView(m_wideBody,
                              {QStringLiteral("Chargement des patients…"), QStringLiteral("Impossible de charger les patients")});
    m_busy = m_remote->pendingView();
    m_error = m_remote->errorView();
    connect(m_remote, &RemoteView::retryRequested, this, [this] { load(m_failedPage, true); });

    m_wide = makeFrame(m_remote);
}

void PatientsPage::makeNarrow()
{
    m_list = new PatientInfiniteList;
    m_narrow = makeFrame(m_list);
}

void PatientsPage::showWideBody()
{
    if (!m_state.errorMessage().isEmpty()) {
        // A page that failed, first or not, says why where it would be, with
        // "Réessayer": the page held before is not the one asked for.
        m_remote->showFailed(m_state.errorMessage());
        return;
    }
    if (m_state.totalCount() == 0 && m_state.items().isEmpty()) {
        m_wideBody->setCurrentWidget(m_empty);
        m_remote->showLoaded();
        return;
    }
    m_table->refresh();
    m_wideBody->setCurrentWidget(m_table->parentWidget());
    m_remote->showLoaded();
}

QCoro::Task<> PatientsPage::load(int page, bool force)
{
    QPointer<PatientsPage> self(this);
    // The user may move on before the page arrives: only the latest move
    // shows its outcome.
    const quint64 generation = ++m_loadGeneration;
    // The page asked for is on its way: neither the former page nor its
    // pager stays under it.
    m_remote->showLoading();
    m_failedPage = page;
    co_await m_state.loadPage(page, force);
    if (!self || generation != m_loadGeneration)
        co_return;
    // An archive can empty the last page: show the one before it.
    const int pages = m_state.totalPages();
    if (m_state.errorMessage().isEmpty() && pages > 0 && m_state.currentPage() > pages) {
        co_await m_state.loadPage(pages, true);
        if (!self || generation != m_loadGeneration)
            co_return;
    }
    showWideBody();
}

QCoro::Task<> PatientsPage::goToPage(int page)
{
    if (page < 1)
        co_return;
    co_await load(page, false);
}

QCoro::Task<> PatientsPage::archive(PatientRow row)
{
    QPointer<PatientsPage> self(this);
    ConfirmationTexts texts;
    texts.title = QStringLiteral("Confirmation");
    texts.text = QStringLiteral("Voulez-vous vraiment archiver ce patient\u00a0? Cette action est irréversible.");
    texts.cancelLabel = QStringLiteral("Annuler");
    texts.confirmLabel = QStringLiteral("Confirmer");
    const bool confirmed = co_await askConfirmation(this, texts);
    if (!self || !confirmed)
        co_return;
    // One archive at a time: no row opens its menu until this one has ended.
    m_table->setRowActionsEnabled(false);
    const quint64 generation = ++m_loadGeneration;
    const ApiResult<> result = co_await m_state.archiveRow(row);
    if (!self)
        co_return;
    m_table->setRowActionsEnabled(true);
    if (!result.succeeded) {
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de l'archivage"),
                  QStringLiteral("Une erreur est survenue lors de l'archivage du patient"));
        co_return;
    }
    // The user moved to another page meanwhile: that move shows its own page.
    if (generation != m_loadGeneration)
        co_return;
    m_failedPage = m_state.currentPage();
    const int pages = m_state.totalPages();
    if (m_state.errorMessage().isEmpty() && pages > 0 && m_state.currentPage() > pages) {
        co_await m_state.loadPage(pages, true);
        if (!self || generation != m_loadGeneration)
            co_return;
    }
    showWideBody();
}
