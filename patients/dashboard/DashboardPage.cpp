/*
 * Loads the dashboard's data and shows progress, an error or the finished layout in one
 * RemoteView. The constructor builds the views before it starts the load, because load() uses them
 * at once. A retry or a return to the page can start another load after a failure, and m_loading
 * keeps those two from overlapping a running one.
 */
#include "patients/dashboard/DashboardPage.h"

#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "patients/dashboard/DashboardLayout.h"
#include "patients/dashboard/DashboardRemoteDataSource.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

DashboardPage::DashboardPage(QWidget *parent)
    : PageFrame(MessageCatalogue::dashboard(), new QWidget, parent)
{
    setObjectName(QStringLiteral("dashboardPage"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("dashboardContent"));
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_remote = new RemoteView(m_content,
                              {QStringLiteral("Chargement du tableau de bord…"),
                               QStringLiteral("Le tableau de bord n'a pas pu être chargé")},
                              body());
    m_remote->errorView()->setObjectName(QStringLiteral("dashboardError"));
    connect(m_remote, &RemoteView::retryRequested, this, [this] {
        if (!m_loading)
            (void)load();
    });
    auto *bodyLayout = new QVBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_remote);
    (void)load();
}

QLabel *DashboardPage::errorLabel() const
{
    return m_remote->errorView()->messageLabel();
}

void DashboardPage::showEvent(QShowEvent *event)
{
    PageFrame::showEvent(event);
    // Coming back to a dashboard that could not load tries again; a loaded
    // one stays as it came.
    if (m_failed && !m_loading)
        (void)load();
}

// The callers discard the task, which does not stop it: it runs at once up to its first suspension
// and resumes when the reply is there.
QCoro::Task<> DashboardPage::load()
{
    // The page can be destroyed during the wait, so this is checked before any member is touched
    // again.
    QPointer<DashboardPage> self(this);
    m_loading = true;
    m_failed = false;
    m_remote->showLoading();
    std::optional<DashboardData> data;
    QString error;
    // Everything is caught here: an exception that escaped would go unseen in the discarded task
    // and leave m_loading true, blocking later attempts.
    try {
        data = co_await loadDashboard();
    } catch (const AppError &e) {
        error = e.text();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        error = QStringLiteral("Erreur inconnue");
    }
    if (!self)
        co_return;
    m_loading = false;
    if (!data) {
        m_failed = true;
        m_remote->showFailed(QStringLiteral("Erreur\u00a0: ") + error);
        co_return;
    }
    // The cards take what they need while being built, so the data may end with this coroutine.
    m_layout = new DashboardLayout(*data, m_content);
    m_content->layout()->addWidget(m_layout);
    m_remote->showLoaded();
}
