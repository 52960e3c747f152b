#pragma once

#include "patients/pregnancy/PregnancyForm.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <functional>

class LabeledTextField;
class LoadingButton;
class QLabel;
class QProgressBar;

// The creation and the edit of a pregnancy follow-up: its two dates (and,
// on windows wider than 900 px, the counts), the weeks of amenorrhoea, the
// estimated term and the progress as they are typed. It works on its own
// form; only a save the back-end accepts reaches `onSaved` and closes it. A
// refusal, a failure or missing dates keep it open with what was typed.
class PregnancyDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Creation, Edit };
    using Saved = std::function<void(const Pregnancy &)>;

    PregnancyDialog(Mode mode, PregnancyForm form, Saved onSaved, QWidget *window);

    // `PregnancyCreationDialog`: a blank form for the patient.
    static PregnancyDialog *openCreation(QWidget *context, int patientId, Saved onSaved);
    // `PregnancyEditDialog`: the form given (a copy of the current pregnancy).
    static PregnancyDialog *openEdit(QWidget *context, PregnancyForm form, Saved onSaved);

    const PregnancyForm &form() const { return m_form; }
    LabeledTextField *lastPeriodField() const { return m_lastPeriod; }
    LabeledTextField *startField() const { return m_start; }
    LabeledTextField *fetusField() const { return m_fetuses; }     // nullptr at 900 px or less
    LabeledTextField *childrenField() const { return m_children; } // nullptr at 900 px or less
    QLabel *weeksLabel() const { return m_weeks; }
    QLabel *termLabel() const { return m_term; }
    QProgressBar *progressBar() const { return m_progress; }
    LoadingButton *saveButton() const { return m_save; }

    QString failureTitle() const;
    static inline const QString missingDates = QStringLiteral(
        "Veuillez renseigner au minimum la date des dernières règles ou la date de début de grossesse");

protected:
    void reject() override;

private:
    void dateTyped(LabeledTextField *field, std::optional<QDate> &target);
    void countTyped(const QString &text, int &target);
    void refreshComputed();
    QCoro::Task<> save();

    Mode m_mode;
    PregnancyForm m_form;
    Saved m_onSaved;
    LabeledTextField *m_lastPeriod = nullptr;
    LabeledTextField *m_start = nullptr;
    LabeledTextField *m_fetuses = nullptr;
    LabeledTextField *m_children = nullptr;
    QLabel *m_weeks = nullptr;
    QLabel *m_term = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_cancel = nullptr;
    LoadingButton *m_save = nullptr;
};

// "Estimation du terme : " + day/month/year without leading zeros.
QString pregnancyTermText(const QDate &term);
