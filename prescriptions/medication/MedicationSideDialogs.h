#pragma once

#include "consultations/documents/MedicationPrescription.h"
#include "patients/treatments/PrescriptionSummary.h"

#include <QDialog>

#include <functional>

class LabeledTextField;
class LoadingButton;
class QAbstractButton;
class QCheckBox;
class QVBoxLayout;
class RemoteView;

// The patient's earlier prescriptions, in the order received: each one's title
// (and "ALD" badge) over its lines, a check box per line with the drug's name
// and, in italics, its posology. A tap on a row toggles it; the list keeps its
// own ticked lines and tells which one was ticked or unticked.
class PreviousPrescriptionList : public QWidget
{
    Q_OBJECT

public:
    using LineAction = std::function<void(const PrescriptionSummaryLine &)>;
    PreviousPrescriptionList(const PrescriptionSummaries &prescriptions, LineAction onTick, LineAction onUntick,
                             QWidget *parent = nullptr);

    QList<QCheckBox *> checkBoxes() const { return m_boxes; }
    const QList<PrescriptionSummaryLine> &ticked() const { return m_ticked; }

private:
    // Rows are told apart by position: two old prescriptions may hold equal lines.
    void toggle(int row, bool ticked);

    QList<PrescriptionSummaryLine> m_lines; // one per row, in the order shown
    QList<QCheckBox *> m_boxes;
    QList<PrescriptionSummaryLine> m_ticked;
    LineAction m_onTick;
    LineAction m_onUntick;
};

// "Créer un modèle d'ordonnance médicamenteuse": saves the prescription being
// edited as a named template. A refusal keeps the dialog and the name.
class MedicationTemplateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MedicationTemplateDialog(MedicationPrescription prescription, QWidget *parent = nullptr);
    LabeledTextField *nameField() const { return m_name; }
    LoadingButton *validateButton() const { return m_validate; }

    // Escape and the window's close button ask as the cancel button does.
    void reject() override;

private:
    QCoro::Task<> save();

    MedicationPrescription m_prescription;
    LabeledTextField *m_name;
    QAbstractButton *m_cancel;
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
    RemoteView *remoteView() const { return m_remote; }
    // The list once loaded with prescriptions, or nullptr.
    PreviousPrescriptionList *list() const { return m_list; }

    // Escape and the window's close button ask as the cancel button does.
    void reject() override;

private:
    QCoro::Task<> load();
    void showList(const PrescriptionSummaries &prescriptions);
    void showMessage(const QString &text);

    qint64 m_patientId;
    MedicationPrescription m_prescription;
    quint64 m_attempt = 0;
    RemoteView *m_remote = nullptr;
    QWidget *m_content;
    QVBoxLayout *m_column;
    PreviousPrescriptionList *m_list = nullptr;
    QAbstractButton *m_cancel;
    LoadingButton *m_renew;
    bool m_loaded = false;
};
