#include "frame/services/ServiceLocator.h"

// Repositories and use cases of the patient record; each is a lazy singleton.
void registerRecordServices(ServiceLocator &locator)
{
    (void)locator;
}
