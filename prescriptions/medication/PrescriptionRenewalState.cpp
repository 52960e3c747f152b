/*
 * Holds the prescription being edited and the old lines ticked for renewal, then merges the two.
 * load() must come first, as it stores the prescription that applyRenewal() completes. The ticks
 * made in between are what gets merged.
 */
#include "prescriptions/medication/PrescriptionRenewalState.h"

#include "frame/core/AppError.h"
#include "frame/services/ServiceLocator.h"
#include "patients/treatments/MedicationPrescriptionUseCases.h"

QCoro::Task<ApiResult<PrescriptionSummaries>> PrescriptionRenewalState::load(qint64 patientId,
                                                                             MedicationPrescription prescription)
{
    ++m_generation;
    m_prescription = std::move(prescription);
    // Done before the wait, so ticks from an earlier opening are gone even if the fetch fails.
    m_selected.clear();
    std::exception_ptr error;
    try {
        co_return co_await serviceLocator().get<GetPatientPrescriptionsUseCase>().call(patientId);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<PrescriptionSummaries>::failure(errorText(error));
}

MedicationPrescription PrescriptionRenewalState::applyRenewal()
{
    const QString mark = QStringLiteral("Renouvellement");
    // Added once: "Ordonnance" becomes "Ordonnance - Renouvellement" and stays so on a second
    // call.
    if (!m_prescription.title.contains(mark))
        m_prescription.title += QStringLiteral(" - ") + mark;
    // The test also sees lines appended by this loop: with drug 5 held and 5, 8, 8 ticked, a
    // single line for 8 is added.
    for (const PrescriptionSummaryLine &old : m_selected) {
        const bool held = std::any_of(m_prescription.lines.cbegin(), m_prescription.lines.cend(),
                                      [&old](const PrescriptionLine &l) { return l.medication.id == old.medicationId; });
        if (held)
            continue;
        PrescriptionLine line;
        line.longTermIllness = old.longTermIllness;
        line.chronic = old.chronic;
        line.renewable = 1;
        // The copy belongs to the current prescription, not to the old one it came from.
        line.medicalPrescriptionId = m_prescription.id;
        line.posology = old.posology;
        line.packageQuantity = old.packageQuantity;
        line.startDate = old.startDate;
        line.endDate = old.endDate;
        line.treatmentDuration = old.treatmentDuration;
        Medication medication;
        medication.id = old.medicationId;
        medication.denomination = old.medicationName;
        line.medication = medication;
        m_prescription.lines.append(line);
    }
    return m_prescription;
}

void PrescriptionRenewalState::clearForLogout()
{
    ++m_generation;
    m_prescription = MedicationPrescription();
    m_selected.clear();
}
