#include "standin/StandinServer.h"

namespace standin {

// Routes of the practice (sign-up creates one).
void registerMedicalOfficeRoutes(StandinServer &server)
{
    (void)server;
}

} // namespace standin
