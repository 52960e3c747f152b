#pragma once

#include "frame/net/ApiRequest.h"

// The consultations subsystem's requests: the consultation, its history, its
// documents, their files, the assistant and dictation.
//
// Each is declared once here; its data source sends it and the tables
// iterate it (frame/net/ApiRequest.h).
namespace consultationrequests {

extern const ApiRequest create;
extern const ApiRequest update;
extern const ApiRequest consultation;
extern const ApiRequest subjects;
extern const ApiRequest history;
extern const ApiRequest searchDocuments;
extern const ApiRequest chat;
extern const ApiRequest generateDocument;
extern const ApiRequest analyseExternalDocument;
extern const ApiRequest transcribe;
extern const ApiRequest documentPdf;
extern const ApiRequest prescriptionPdf;
extern const ApiRequest deleteDentalCare;
extern const ApiRequest deleteExternalDocument;
extern const ApiRequest externalDocument;
extern const ApiRequest dentalActs;
extern const ApiRequest createBiologicalPrescription;
extern const ApiRequest deleteBiologicalPrescription;
extern const ApiRequest deleteImagingPrescription;
extern const ApiRequest deleteParamedicalPrescription;

} // namespace consultationrequests
