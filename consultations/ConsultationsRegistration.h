#pragma once

#include "consultations/Consultation.h"

// Plugs the consultations into the frame and the patient record: their
// services and the record's consultation panel, in place and as a full page.
// Called once at start-up, before the first window opens.
void registerConsultations();

// Shows a consultation (a saved one read back, for instance) in place in the
// open patient record, ending the one in progress there first.
void openConsultationInPlace(ConsultationPtr consultation);
