#include "standin/StandinServer.h"

namespace standin {

// Routes of the patient record: details, treatments, tracking values, to-do tasks.
void registerRecordRoutes(StandinServer &server)
{
    (void)server;
}

} // namespace standin
