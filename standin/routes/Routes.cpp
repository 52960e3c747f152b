#include "standin/StandinServer.h"

namespace standin {

void registerAccountRoutes(StandinServer &server);

void registerAllRoutes(StandinServer &server)
{
    registerAccountRoutes(server);
}

} // namespace standin
