#pragma once

#include "consultations/Consultation.h"
#include "patients/record/PatientRecordFrame.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class FormButton;
class CarePlanPanel;
class ConsultationForm;
class LoadingButton;
class QBoxLayout;
class QStackedWidget;

// The cancel and save actions of both consultation pages; hidden while a
// document editor is open, which must be validated or closed first.
class ConsultationActions : public QObject
{
    Q_OBJECT

public:
    ConsultationActions(ConsultationPtr consultation, std::function<void()> onClose, QObject *parent = nullptr);
    // The page whose window decides the label and which reports a failed save.
    void attach(QWidget *page);

    FormButton *cancelButton() const { return m_cancel; }
    LoadingButton *saveButton() const { return m_save; }
    QList<QWidget *> widgets() const;
    // Shown only while the care plan stands beside the form.
    bool shown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    QCoro::Task<> cancel();
    QCoro::Task<> save();
    // True once saved (the page then closes).
    QCoro::Task<bool> saveNow();

    ConsultationPtr m_consultation;
    std::function<void()> m_onClose;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_window;
    FormButton *m_cancel = nullptr;
    LoadingButton *m_save = nullptr;
};

// A consultation that keeps a dictation not transcribed asks, before it
// closes, to send it again (it stays open), keep it for the patient's next
// consultation, or discard it. True when it may close.
QCoro::Task<bool> settleKeptDictations(QWidget *page);

// The page's close, by its cross as by its "Annuler": one question about all
// it holds (what was typed, its measurements and documents, a dictation not
// transcribed), none when it holds nothing; once it may go, the care plan
// comes back and the page closes.
QCoro::Task<> askToCloseConsultation(QWidget *context, std::function<void()> onClose);

// The body of the side-by-side page: the form on the left, the side panel
// and the tracking values on the right; one column below 600 px.
class ConsultationBody : public QWidget
{
    Q_OBJECT

public:
    explicit ConsultationBody(ConsultationPtr consultation, QWidget *parent = nullptr);

    bool isStacked() const { return m_stacked; }
    ConsultationForm *form() const { return m_form; }
    CarePlanPanel *carePlan() const { return m_carePlan; }
    // The editor shown in the side panel, or nullptr.
    QWidget *editor() const { return m_editor; }
    QWidget *trackingPlace() const { return m_trackingPlace; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void fadeIn();

    ConsultationPtr m_consultation;
    QBoxLayout *m_columns = nullptr;
    ConsultationForm *m_form = nullptr;
    QStackedWidget *m_side = nullptr;
    CarePlanPanel *m_carePlan = nullptr;
    QPointer<QWidget> m_editor;
    quint64 m_editorSerial = 0;
    QWidget *m_trackingPlace = nullptr;
    bool m_stacked = false;
};

// The consultation page beside the patient record: the observations, the
// care plan and the tracking values, with cancel and save.
class ConsultationPage : public PatientRecordFrame
{
    Q_OBJECT

public:
    ConsultationPage(ConsultationPtr consultation, std::function<void()> onClose, QWidget *parent = nullptr);

    const ConsultationPtr &consultation() const { return m_consultation; }
    ConsultationBody *consultationBody() const { return m_body; }
    ConsultationActions *actions() const { return m_actions; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ConsultationPage(ConsultationPtr consultation, std::function<void()> onClose, ConsultationBody *body,
                     ConsultationActions *actions, QWidget *parent);

    ConsultationPtr m_consultation;
    ConsultationBody *m_body = nullptr;
    ConsultationActions *m_actions = nullptr;
};

// The consultation in progress as the patient record holds it.
class InProgressConsultation : public ConsultationPage
{
    Q_OBJECT

public:
    InProgressConsultation(ConsultationPtr consultation, std::function<void()> onClose, QWidget *parent = nullptr);
};
