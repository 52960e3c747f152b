#include "frame/services/ServiceLocator.h"

// Repositories and use cases of patients; each is a lazy singleton.
void registerPatientServices(ServiceLocator &locator)
{
    (void)locator;
}
