#include "standin/StandinServer.h"

namespace standin {

// One module per feature, each in its own file of this folder.
void registerAccountRoutes(StandinServer &server);
void registerMedicalOfficeRoutes(StandinServer &server);
void registerUserRoutes(StandinServer &server);
void registerPatientRoutes(StandinServer &server);
void registerRecordRoutes(StandinServer &server);
void registerVaccinationRoutes(StandinServer &server);

void registerAllRoutes(StandinServer &server)
{
    registerAccountRoutes(server);
    registerMedicalOfficeRoutes(server);
    registerUserRoutes(server);
    registerPatientRoutes(server);
    registerRecordRoutes(server);
    registerVaccinationRoutes(server);
}

} // namespace standin
