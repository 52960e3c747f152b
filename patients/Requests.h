#pragma once

#include "frame/net/ApiRequest.h"

// The patients subsystem's requests: the patients, their records, antecedents,
// treatments, notes, vaccinations, tracking values and the dashboard.
//
// Each is declared once here; its data source sends it and the tables
// iterate it (frame/net/ApiRequest.h).
namespace patientrequests {

extern const ApiRequest dashboard;
extern const ApiRequest search;
extern const ApiRequest create;
extern const ApiRequest page;
extern const ApiRequest archive;
extern const ApiRequest save;
extern const ApiRequest details;
extern const ApiRequest updateLifestyle;
extern const ApiRequest countries;
extern const ApiRequest medicalComponents;
extern const ApiRequest createMedicalComponent;
extern const ApiRequest updateMedicalComponent;
extern const ApiRequest deleteMedicalComponent;
extern const ApiRequest pathologies;
extern const ApiRequest createPregnancy;
extern const ApiRequest updatePregnancy;
extern const ApiRequest currentTreatments;
extern const ApiRequest stopTreatment;
extern const ApiRequest deletePrescription;
extern const ApiRequest prescription;
extern const ApiRequest patientPrescriptions;
extern const ApiRequest deletePrescriptionLine;
extern const ApiRequest posologies;
extern const ApiRequest createTodoTask;
extern const ApiRequest deleteTodoTask;
extern const ApiRequest activeTodoTasks;
extern const ApiRequest saveInjection;
extern const ApiRequest injections;
extern const ApiRequest deleteInjection;
extern const ApiRequest vaccines;
extern const ApiRequest trackingSuggestions;
extern const ApiRequest biologicalTracking;
extern const ApiRequest deleteTrackingValue;
extern const ApiRequest addTrackingData;
extern const ApiRequest trackingChart;
extern const ApiRequest newConsultationTracking;
extern const ApiRequest recordTracking;

} // namespace patientrequests
