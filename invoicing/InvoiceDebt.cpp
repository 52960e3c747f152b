/*
 * Passes a patient's new debt flag to the patient record, if that record's state already exists.
 */
#include "invoicing/InvoiceDebt.h"

#include "frame/state/RootStates.h"
#include "patients/record/PatientRecordState.h"

void applyPatientDebt(int patientId, bool hasDebt)
{
    if (!RootStates::isCreated<PatientRecordState>())
        return;
    PatientRecordState &state = RootStates::get<PatientRecordState>();
    // The state's own id and the loaded patient's id must both match.
    if (state.patientId == patientId && state.patient.id == patientId)
        state.setPatientDebt(hasDebt);
}
