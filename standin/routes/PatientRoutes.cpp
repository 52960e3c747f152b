#include "standin/StandinServer.h"

namespace standin {

// Routes of patients: pages, search, creation, archive, save, countries.
void registerPatientRoutes(StandinServer &server)
{
    (void)server;
}

} // namespace standin
