#pragma once

#include "patients/antecedents/MedicalComponent.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <functional>

class AppDropdown;
class AutocompleteField;
class CancelEntryButton;
class LabeledTextField;
class LoadingButton;
class QLabel;

struct AntecedentDialogParams
{
    MedicalComponent antecedent; // the dialog edits this copy
    QString title;
    // The toast's title when the back-end refuses an update.
    QString updateFailureTitle = QStringLiteral("Erreur lors de la modification d'élément médical");
    // Called only once the back-end has saved: with the antecedent as saved
    // (a creation's new id set), just before the dialog closes.
    std::function<void(const MedicalComponent &)> onUpdated;
    std::function<void(const MedicalComponent &)> onCreated;
};

// Creates (id 0) or edits one antecedent. It works on a copy: cancelling or a
// refused save leave the record as it was. A refused or failed save keeps the
// dialog open with what was typed and says why in a toast.
class AntecedentDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AntecedentDialog(AntecedentDialogParams params, QWidget *window);

    // A modal dialog over the window of `context`, half its width; a tap
    // outside it does not close it.
    static AntecedentDialog *open(QWidget *context, AntecedentDialogParams params);

    const MedicalComponent &antecedent() const { return m_antecedent; }
    QString errorText() const;
    AutocompleteField *pathologyField() const { return m_pathology; }
    AppDropdown *severityDropdown() const { return m_severity; }
    LabeledTextField *startField() const { return m_start; }
    LabeledTextField *endField() const { return m_end; }
    LabeledTextField *noteField() const { return m_note; }
    LoadingButton *saveButton() const { return m_save; }
    CancelEntryButton *cancelButton() const { return m_cancel; }

    static inline const QString nameRequired = QStringLiteral("Le nom de l'antécédent est obligatoire");
    static inline const QString startAfterEnd = QStringLiteral("La date de début doit être inférieure à la date de fin");

protected:
    void reject() override;

private:
    QCoro::Task<> save();
    void setError(const QString &text);

    AntecedentDialogParams m_params;
    MedicalComponent m_antecedent;
    AutocompleteField *m_pathology = nullptr;
    AppDropdown *m_severity = nullptr;
    LabeledTextField *m_start = nullptr;
    LabeledTextField *m_end = nullptr;
    LabeledTextField *m_note = nullptr;
    QLabel *m_error = nullptr;
    CancelEntryButton *m_cancel = nullptr;
    LoadingButton *m_save = nullptr;
    bool m_saving = false;
};
