#include "patients/dashboard/DashboardPage.h"

#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "patients/dashboard/DashboardLayout.h"
#include "patients/dashboard/DashboardRemoteDataSource.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

DashboardPage::DashboardPage(QWidget *parent) : PageFrame(MessageCatalogue::dashboard(), new QStackedWidget, parent)
{
    setObjectName(QStringLiteral("dashboardPage"));
    m_stack = qobject_cast<QStackedWidget *>(body());
    m_busy = new QWidget(m_stack);
    auto *busyLayout = new QVBoxLayout(m_busy);
    busyLayout->addStretch(1);
    busyLayout->addWidget(new BusyIndicator(36, theme::primary, m_busy), 0, Qt::AlignCenter);
    busyLayout->addStretch(1);
    m_stack->addWidget(m_busy);
    m_error = new QLabel(m_stack);
    m_error->setObjectName(QStringLiteral("dashboardError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setMargin(24);
    m_stack->addWidget(m_error);
    (void)load();
}

void DashboardPage::showEvent(QShowEvent *event)
{
    PageFrame::showEvent(event);
    // Coming back to a dashboard that could not load tries again; a loaded
    // one stays as it came.
    if (m_failed && !m_loading)
        (void)load();
}

QCoro::Task<> DashboardPage::load()
{
    QPointer<DashboardPage> self(this);
    m_loading = true;
    m_failed = false;
    m_stack->setCurrentWidget(m_busy);
    std::optional<DashboardData> data;
    QString error;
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
        m_error->setText(QStringLiteral("Error: ") + error);
        m_stack->setCurrentWidget(m_error);
        co_return;
    }
    m_layout = new DashboardLayout(*data, m_stack);
    m_stack->addWidget(m_layout);
    m_stack->setCurrentWidget(m_layout);
}
