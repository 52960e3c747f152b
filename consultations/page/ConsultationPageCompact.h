#pragma once

#include "consultations/Consultation.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CarePlanDocumentsTab;
class ConsultationActions;
class ConsultationObservationsView;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QToolButton;

// The tabbed consultation page of narrow windows: "Observations", "Plans de
// soins" and "Suivi", with cancel and save below. A document editor opens as
// a page of its own over it.
class ConsultationPageCompact : public QWidget
{
    Q_OBJECT

public:
    ConsultationPageCompact(ConsultationPtr consultation, std::function<void()> onClose, QWidget *parent = nullptr);

    const ConsultationPtr &consultation() const { return m_consultation; }
    QToolButton *closeButton() const { return m_close; }
    QTabWidget *tabs() const { return m_tabs; }
    ConsultationObservationsView *observations() const { return m_observations; }
    CarePlanDocumentsTab *carePlan() const { return m_carePlan; }
    ConsultationActions *actions() const { return m_actions; }
    QWidget *trackingPlace() const { return m_trackingPlace; }
    // The editor page on screen, or nullptr.
    QWidget *editorPage() const { return m_editorPage; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void openEditorPage(QWidget *editor, const QString &title);
    void closeEditorPage(QWidget *editor);

    ConsultationPtr m_consultation;
    std::function<void()> m_onClose;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QTabWidget *m_tabs = nullptr;
    ConsultationObservationsView *m_observations = nullptr;
    CarePlanDocumentsTab *m_carePlan = nullptr;
    QWidget *m_trackingPlace = nullptr;
    ConsultationActions *m_actions = nullptr;
    QWidget *m_actionsRow = nullptr;
    QPointer<QWidget> m_editorPage;
    QPointer<QWidget> m_editor;
};
