#pragma once

#include "prescriptions/medication/MedicationPrescription.h"
#include "prescriptions/medication/PrescriptionSummary.h"

#include <QDialog>

class LabeledTextField;
class LoadingButton;
class QVBoxLayout;

// "Créer un modèle d'ordonnance médicamenteuse": saves the prescription being
// edited as a named template. A refusal keeps the dialog and the name.
class MedicationTemplateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MedicationTemplateDialog(MedicationPrescription prescription, QWidget *parent = nullptr);
    LabeledTextField *nameField() const { return m_name; }
    LoadingButton *validateButton() const { return m_validate; }

private:
    QCoro::Task<> save();

    MedicationPrescription m_prescription;
    LabeledTextField *m_name;
    LoadingButton *m_validate;
};

// "Renouvellement de l'ordonnance médicamenteuse": the patient's earlier
// prescriptions, one check box per line; "Renouveler" copies the ticked lines
// into the prescription being edited.
class PrescriptionRenewalDialog : public QDialog
{
    Q_OBJECT

public:
    PrescriptionRenewalDialog(qint64 patientId, MedicationPrescription prescription, QWidget *parent = nullptr);
    bool isLoaded() const { return m_loaded; }
    LoadingButton *renewButton() const { return m_renew; }
    QWidget *content() const { return m_content; }

private:
    QCoro::Task<> load(qint64 patientId, MedicationPrescription prescription);
    void showList(const PrescriptionSummaries &prescriptions);
    void showMessage(const QString &text);

    QWidget *m_content;
    QVBoxLayout *m_column;
    LoadingButton *m_renew;
    bool m_loaded = false;
};
