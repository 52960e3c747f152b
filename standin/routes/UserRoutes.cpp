#include "standin/StandinServer.h"

namespace standin {

// Routes of users and practitioners.
void registerUserRoutes(StandinServer &server)
{
    (void)server;
}

} // namespace standin
