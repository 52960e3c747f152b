#pragma once

#include "patients/Patient.h"
#include "patients/vaccination/Vaccine.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppDropdown;
class LabeledTextField;
class LoadingButton;
class QBoxLayout;
class QLabel;
class VaccinePicker;
namespace unsavedtyping {
class Editor;
}

// The form of one injection, new (id 0) or to correct. It closes through
// `onClosed` with the saved injection, or with nothing from its close button.
class VaccineInjectionForm : public QWidget
{
    Q_OBJECT

public:
    // The saved injection (or nothing), and whether injections were saved
    // with "Administrer et ajouter une autre injection" before.
    using Closed = std::function<void(std::optional<VaccineInjection>, bool savedAnother)>;

    VaccineInjectionForm(Patient patient, VaccineInjection injection, bool narrow, Closed onClosed,
                         QWidget *parent = nullptr);

    // A fresh injection for the same patient, dated today.
    void resetForNew();
    // Closes without a result; the book still reloads when an injection was
    // saved with "Administrer et ajouter une autre injection".
    void closeWithoutResult();
    bool savedAnother() const { return m_savedAnother; }

    const VaccineInjection &injection() const { return m_injection; }
    QString errorText() const;
    LabeledTextField *dateField() const { return m_dateField; }
    LabeledTextField *ageField() const { return m_ageField; }
    VaccinePicker *picker() const { return m_picker; }
    LabeledTextField *lotField() const { return m_lotField; }
    AppDropdown *typeDropdown() const { return m_type; }
    AppDropdown *siteDropdown() const { return m_site; }
    LabeledTextField *nextDateField() const { return m_nextField; }
    LabeledTextField *reminderField() const { return m_reminderField; }
    LabeledTextField *noteField() const { return m_noteField; }
    LoadingButton *saveButton() const { return m_save; }
    LoadingButton *saveAndAddButton() const { return m_saveAndAdd; } // nullptr when not offered
    QWidget *administrationCard() const { return m_adminCard; }
    QWidget *nextCard() const { return m_nextCard; }

private:
    QCoro::Task<> save(bool addAnother);
    QCoro::Task<bool> saveFromQuestion();
    void setError(const QString &text);
    void dateTyped(const QString &text);
    void ageTyped(const QString &text);
    void refreshAge();
    void fillFields();

    Patient m_patient;
    VaccineInjection m_injection;
    QString m_dateText;
    QString m_nextText;
    QString m_reminderText;
    Closed m_onClosed;
    bool m_savedAnother = false;
    bool m_closed = false;
    QPointer<unsavedtyping::Editor> m_typing;

    QWidget *m_adminCard = nullptr;
    QWidget *m_nextCard = nullptr;
    LabeledTextField *m_dateField = nullptr;
    LabeledTextField *m_ageField = nullptr;
    VaccinePicker *m_picker = nullptr;
    LabeledTextField *m_lotField = nullptr;
    AppDropdown *m_type = nullptr;
    AppDropdown *m_site = nullptr;
    LabeledTextField *m_nextField = nullptr;
    LabeledTextField *m_reminderField = nullptr;
    LabeledTextField *m_noteField = nullptr;
    QLabel *m_error = nullptr;
    LoadingButton *m_save = nullptr;
    LoadingButton *m_saveAndAdd = nullptr;
};

// The form on a page of its own, for windows narrower than 600 px.
class VaccineInjectionPage : public QWidget
{
    Q_OBJECT

public:
    VaccineInjectionPage(Patient patient, VaccineInjection injection, VaccineInjectionForm::Closed onClosed,
                         QWidget *parent = nullptr);
    VaccineInjectionForm *form() const { return m_form; }

private:
    VaccineInjectionForm *m_form = nullptr;
};

// Opens the form for the record's patient: a dialog from 600 px, else a page.
// `onClosed` receives the saved injection, or nothing.
void openVaccineInjectionForm(QWidget *context, const VaccineInjection &injection, VaccineInjectionForm::Closed onClosed);
