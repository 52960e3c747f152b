/*
 * Wires the feature modules into the server by calling each registration function declared here
 * once, with the same server. The functions are declared by hand instead of through headers, so a
 * signature changed in a module must be changed here too, or the program no longer links.
 */
#include "standin/StandinServer.h"

namespace standin {

// One module per feature, each in its own file of this folder.
void registerAccountRoutes(StandinServer &server);
void registerMedicalOfficeRoutes(StandinServer &server);
void registerUserRoutes(StandinServer &server);
void registerPatientRoutes(StandinServer &server);
void registerRecordRoutes(StandinServer &server);
void registerAppointmentRoutes(StandinServer &server);
void registerInvoiceRoutes(StandinServer &server);
void registerConsultationRoutes(StandinServer &server);
void registerAssistantRoutes(StandinServer &server);
void registerTranscriptionRoutes(StandinServer &server);
void registerVaccinationRoutes(StandinServer &server);
void registerTemplateRoutes(StandinServer &server);
void registerMedicationRoutes(StandinServer &server);

// A new module needs two edits, a declaration above and a call below. With the declaration alone
// the program still builds, but the module's routes are not registered by this function.
void registerAllRoutes(StandinServer &server)
{
    registerAccountRoutes(server);
    registerMedicalOfficeRoutes(server);
    registerUserRoutes(server);
    registerPatientRoutes(server);
    registerRecordRoutes(server);
    registerAppointmentRoutes(server);
    registerInvoiceRoutes(server);
    registerConsultationRoutes(server);
    registerAssistantRoutes(server);
    registerTranscriptionRoutes(server);
    registerVaccinationRoutes(server);
    registerTemplateRoutes(server);
    registerMedicationRoutes(server);
}

} // namespace standin
