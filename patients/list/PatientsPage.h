#pragma once

#include "frame/shell/PageFrame.h"
#include "patients/list/PatientListState.h"

#include <QPointer>
#include <QWidget>

class EmptyState;
class LoadErrorView;

class PatientInfiniteList;
class PatientsTable;
class QStackedLayout;
class QStackedWidget;
class RemoteView;

// The page of "/patients": a paginated table from 600 px up, an endless list
// below. Each page made by the router has its own list state.
class PatientsPage : public QWidget
{
    Q_OBJECT

public:
    explicit PatientsPage(QWidget *parent = nullptr);
    ~PatientsPage() override;

    PatientListState &state() { return m_state; }
    bool isWide() const { return m_wideShown; }
    PageFrame *wideFrame() const { return m_wide; }
    PageFrame *narrowFrame() const { return m_narrow; }
    PatientsTable *table() const { return m_table; }
    PatientInfiniteList *infiniteList() const { return m_list; }
    EmptyState *emptyState() const { return m_empty; }
    LoadErrorView *errorView() const { return m_error; }
    QWidget *busyIndicator() const { return m_busy; }
    RemoteView *remoteView() const { return m_remote; }

    // Moves the table to a page and fetches it when it is not held yet.
    QCoro::Task<> goToPage(int page);
    // The archive flow of a row: confirmation, archive, refresh or error toast.
    QCoro::Task<> archive(PatientRow row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void chooseLayout();
    PageFrame *makeFrame(QWidget *body);
    void makeWide();
    void makeNarrow();
    void showWideBody();
    QCoro::Task<> load(int page, bool force);

    PatientListState m_state;
    QStackedLayout *m_layout = nullptr;
    QPointer<PageFrame> m_wide;
    QPointer<PageFrame> m_narrow;
    QStackedWidget *m_wideBody = nullptr;
    QWidget *m_busy = nullptr;
    RemoteView *m_remote = nullptr;
    PatientsTable *m_table = nullptr;
    EmptyState *m_empty = nullptr;
    LoadErrorView *m_error = nullptr;
    PatientInfiniteList *m_list = nullptr;
    bool m_wideShown = false;
    bool m_wideStarted = false;
    int m_failedPage = 1;
    quint64 m_loadGeneration = 0;
};
