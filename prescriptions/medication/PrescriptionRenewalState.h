#pragma once

#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "consultations/documents/MedicationPrescription.h"
#include "patients/treatments/PrescriptionSummary.h"

// The earlier prescriptions of the patient and the lines ticked for renewal.
class PrescriptionRenewalState : public StateHolder
{
    Q_OBJECT

public:
    using StateHolder::StateHolder;

    // Empties the ticked lines and reads the patient's prescriptions; an
    // error on the way is a failure with its text.
    QCoro::Task<ApiResult<PrescriptionSummaries>> load(qint64 patientId, MedicationPrescription prescription);
    // Which load is the newest: a panel closed before its answer drops it.
    quint64 generation() const { return m_generation; }

    const QList<PrescriptionSummaryLine> &selectedLines() const { return m_selected; }
    void tick(const PrescriptionSummaryLine &line) { m_selected.append(line); }
    void untick(const PrescriptionSummaryLine &line) { m_selected.removeOne(line); }

    // The prescription with " - Renouvellement" in its title once and the
    // ticked lines of medications it does not hold yet, collapsed, with their
    // old dates and renewable 1.
    MedicationPrescription applyRenewal();

    void clearForLogout() override;

private:
    MedicationPrescription m_prescription;
    QList<PrescriptionSummaryLine> m_selected;
    quint64 m_generation = 0;
};
