#pragma once

#include "patients/record/RecordPanel.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

class LoadErrorView;
class PageFrame;
class PatientRecordHeader;
class QLabel;
class QStackedWidget;
class RecordSectionMenu;
class RemoteView;

// The panel of the record's main area: it makes the view of each panel once
// and keeps it alive while the holder still holds the panel (home, current or
// consultation), so a relayout or a trip to another section loses nothing.
class RecordPanelHost : public QWidget
{
    Q_OBJECT

public:
    explicit RecordPanelHost(QWidget *parent = nullptr);

    ~RecordPanelHost() override;

    QWidget *currentView() const;
    // The live view of the panel `serial`, if it was made.
    QWidget *viewOf(quint64 serial) const { return m_views.value(serial); }

private:
    void refresh();

    QStackedWidget *m_stack = nullptr;
    QHash<quint64, QPointer<QWidget>> m_views;
};

// A view of the record goes only once what was typed in it is answered for
// (DECISIONS 32): whatever would end it asks here first, before the record's
// state changes. Each answers at once when nothing there is unsaved, and
// otherwise asks the one question over `context`.
namespace recordviews {

// The consultation in place may end (another takes its place, or it closes).
QCoro::Task<bool> mayEndConsultation(QWidget *context);
// The panel shown now may give way to another: it goes unless it is the
// record's home or its consultation, which stay.
QCoro::Task<bool> mayLeaveCurrent(QWidget *context);

} // namespace recordviews

// The page of "/patient/:id/details": it opens the record of the path's patient
// and shows, on a wide window, the column of the header and the section menu
// beside the main area; below 600 px the column moves into the page's drawer.
// Crossing 600 px only moves the column: nothing is made again or reloaded.
class PatientRecordPage : public QWidget
{
    Q_OBJECT

public:
    explicit PatientRecordPage(int patientId, QWidget *parent = nullptr);
    ~PatientRecordPage() override;

    bool isWide() const { return m_wide; }
    PageFrame *pageFrame() const { return m_frame; }
    PatientRecordHeader *header() const { return m_header; }
    RecordSectionMenu *menu() const { return m_menu; }
    RecordPanelHost *panelHost() const { return m_panels; }
    QWidget *notFoundView() const { return m_notFound; }
    // The details failed on the way: what happened, and "Réessayer".
    LoadErrorView *errorView() const { return m_error; }
    RemoteView *loadingOverlay() const { return m_overlay; }
    QWidget *column() const { return m_column; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> open(int patientId);
    void retry();
    void refresh();
    void updateLayout();
    void placeNotFoundPicture();

    PageFrame *m_frame = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_column = nullptr;
    QWidget *m_drawer = nullptr;
    PatientRecordHeader *m_header = nullptr;
    RecordSectionMenu *m_menu = nullptr;
    RecordPanelHost *m_panels = nullptr;
    QWidget *m_notFound = nullptr;
    QLabel *m_notFoundImage = nullptr;
    int m_notFoundImageHeight = 0;
    LoadErrorView *m_error = nullptr;
    RemoteView *m_failed = nullptr;
    int m_patientId = 0;
    RemoteView *m_overlay = nullptr;
    bool m_wide = true;
    bool m_reportedError = false;
};
