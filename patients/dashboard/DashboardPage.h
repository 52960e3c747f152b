#pragma once

#include "frame/shell/PageFrame.h"
#include "patients/dashboard/DashboardData.h"

#include <QCoro/QCoroTask>

class DashboardLayout;
class QLabel;
class RemoteView;

// The page of "/": one load when the page is made; the data stays as it came
// while the page lives. A load that failed is tried again when the user comes
// back to the page.
class DashboardPage : public PageFrame
{
    Q_OBJECT

public:
    explicit DashboardPage(QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    DashboardLayout *dashboardLayout() const { return m_layout; }
    QLabel *errorLabel() const;
    RemoteView *remoteView() const { return m_remote; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();

    RemoteView *m_remote = nullptr;
    QWidget *m_content = nullptr;
    DashboardLayout *m_layout = nullptr;
    bool m_loading = false;
    bool m_failed = false;
};
