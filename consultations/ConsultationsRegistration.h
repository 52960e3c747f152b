#pragma once

#include "consultations/Consultation.h"
#include "patients/record/PendingConsultation.h"

// Plugs the consultations into the frame and the patient record: their
// services and the record's consultation panel, in place and as a full page.
// Called once at start-up, before the first window opens.
void registerConsultations();

// What the patient record is given to open a saved consultation again
// (PatientRecordState::openConsultation): its page shows this very one.
PendingConsultation consultationSeed(ConsultationPtr consultation);
